#pragma once
// A key-value box kept in one JSON file, with a backup copy of the same text beside it.
#include "store/IKeyValueBox.h"

#include <QObject>
#include <memory>

namespace halvo {

class KeyValueBox final : public QObject, public IKeyValueBox {
    Q_OBJECT
public:
    // Reads the box from <dir>/<name>.json. A missing file starts an empty box; an
    // unreadable one is replaced by the backup <dir>/<name>.bak, else by an empty object,
    // and the content so obtained is written back at once. Never throws for bad content.
    static std::shared_ptr<KeyValueBox> openIn(const QString& dir, const QString& name);
    ~KeyValueBox() override;

    QString name() const override { return m_name; }
    std::optional<Json> get(const QString& key) const override;
    void put(const QString& key, Json value) override;
    void remove(const QString& key) override;
    void clear() override;
    QStringList keys() const override;

    // The whole map (a JSON object, keys in insertion order).
    const Json& content() const { return m_map; }

    // Writes the current map now when a change is still waiting. Changes are otherwise
    // written from the event loop, coalesced: each write stores the map as it is then,
    // so an older state can never land after a newer one.
    void flush();
    bool hasPendingWrite() const { return m_dirty; }

    QString filePath() const;
    QString backupPath() const;

private:
    KeyValueBox(QString dir, QString name);
    void load();
    void changed();
    bool writeFiles(const QByteArray& text);

    QString m_dir;
    QString m_name;
    Json m_map = Json::object();
    bool m_dirty = false;
    bool m_flushQueued = false;
};

}  // namespace halvo
