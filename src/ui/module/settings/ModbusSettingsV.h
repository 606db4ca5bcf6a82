#pragma once
// "Modbus settings": the module's Modbus server slave id and baud rate, read from and
// written to the module over its local link. Laid out left to right in every language.
#include "ui/nav/Screen.h"
#include "ui/page/SettingsPage.h"

namespace halvo {

class WTextField;

// The two fields as typed.
struct ModbusFields {
    QString slaveId;
    QString baudRate;
    bool operator==(const ModbusFields&) const = default;
};

class ModbusSettingsV final : public SettingsPage<ModbusFields> {
    Q_OBJECT
public:
    ModbusSettingsV(const ScreenContext& ctx, const ScreenArgs& args);
    WTextField* slaveIdField() const { return m_slaveId; }
    WTextField* baudRateField() const { return m_baudRate; }

protected:
    bool isValid() const override;
    void showRecord(const ModbusFields& fields) override;
    void saved() override;
    void retranslate() override;

private:
    WTextField* m_slaveId;
    WTextField* m_baudRate;
    class WSection* m_section;
};

}  // namespace halvo
