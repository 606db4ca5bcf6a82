#pragma once
// Module models and water-tank shapes, as the configuration's "type" and "nivo_type" codes.
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace halvo {

struct ModuleType {
    const char* name = "SIM";
    int code = 1;

    static const ModuleType SIM, KORA, NIVO, BRAX, END, NIVOPRO, DOVA, PELI;
    static const QList<ModuleType>& values();
    // The first member with that code; none for codes outside the table.
    static std::optional<ModuleType> fromInt(int64_t code);
    bool operator==(const ModuleType& o) const {
        return code == o.code && QLatin1String(name) == QLatin1String(o.name);
    }
    QString toString() const { return QLatin1String("ModuleType.") + QLatin1String(name); }
};
size_t qHash(const ModuleType& t, size_t seed = 0);

struct NivoType {
    const char* name = "NA";
    int code = 0;

    static const NivoType NA, CUBIC, CYL_VER, CYL_HOR;
    static const QList<NivoType>& values();
    static std::optional<NivoType> fromInt(int64_t code);
    bool operator==(const NivoType& o) const { return code == o.code && QLatin1String(name) == QLatin1String(o.name); }
    QString toString() const { return QLatin1String(name); }
};
size_t qHash(const NivoType& t, size_t seed = 0);

}  // namespace halvo
