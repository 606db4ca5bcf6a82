#pragma once
// The registered service through which the module connection hub keeps its device list and
// discovery switch. Reads and writes go to the named box once it has been opened through
// box(), else to the fallback box "app_storage".
#include "store/IKeyValueBox.h"

#include <QHash>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

namespace halvo {

class StorageService {
public:
    // The registered service; throws AppError when start-up has not registered it yet.
    static StorageService& I();

    // Opens the fallback box. `opener` opens a box by name (tests pass memory boxes).
    using Opener = std::function<std::shared_ptr<IKeyValueBox>(const QString&)>;
    explicit StorageService(Opener opener = {});
    QCoro::Task<> init();

    // Opens the named box once and routes that name to it from now on.
    IKeyValueBox& box(const QString& name);

    std::optional<Json> read(const QString& key, const QString& box) const;
    Json readOr(const QString& key, Json fallback, const QString& box) const;
    // A stored map, or stored text that decodes to a map; else none.
    std::optional<Json> readJson(const QString& key, const QString& box) const;
    // A stored list, or stored text that decodes to a list, as a list of maps; else none.
    // An item that is not a map throws AppError.
    std::optional<std::vector<Json>> readJsonList(const QString& key, const QString& box) const;

    void write(const QString& key, Json value, const QString& box);
    void writeJson(const QString& key, Json map, const QString& box);
    void writeList(const QString& key, const std::vector<Json>& list, const QString& box);
    void remove(const QString& key, const QString& box);
    // Keys of the box when it was opened through box(), else an empty list.
    QStringList keysOf(const QString& box) const;
    // Erases every key of the named box (the fallback when that one is not open).
    void clear(const QString& box);

private:
    IKeyValueBox& target(const QString& box) const;

    Opener m_open;
    std::shared_ptr<IKeyValueBox> m_fallback;
    QHash<QString, std::shared_ptr<IKeyValueBox>> m_boxes;
};

}  // namespace halvo
