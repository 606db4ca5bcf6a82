#pragma once
// The box facility: opens each named key-value box once per process and hands out the
// same box afterwards. Boxes live in the documents folder (see directory()).
#include "store/KeyValueBox.h"

#include <memory>
#include <qcoro/qcorotask.h>

namespace halvo {

class KeyValueBoxes {
public:
    // The boxes the client uses.
    static inline const QString kDefaultBox = QStringLiteral("default");
    static inline const QString kDev = QStringLiteral("dev");
    static inline const QString kDemoMode = QStringLiteral("demo_mode");
    static inline const QString kAppStorage = QStringLiteral("app_storage");
    static inline const QString kWsHub = QStringLiteral("ws_hub");

    // Opens the box (reading its file) or returns the one already open.
    static std::shared_ptr<KeyValueBox> open(const QString& name);
    // The same, as a task, so a caller can bound it with withTimeout.
    static QCoro::Task<std::shared_ptr<KeyValueBox>> openAsync(QString name);
    static std::shared_ptr<KeyValueBox> defaultBox() { return open(kDefaultBox); }
    // The box when it is open, else nullptr.
    static std::shared_ptr<KeyValueBox> find(const QString& name);

    // The folder of the box files: "HALVO" in the user's documents folder, so box files
    // never meet the user's own files of the same name. Under QStandardPaths test mode
    // the application's (test) data folder is used instead.
    static QString directory();
    // Tests: use another folder. Boxes already open stay where they are.
    static void setDirectory(const QString& dir);

    // Writes every pending change now (at exit).
    static void flushAll();
    // Tests: writes pending changes and forgets all open boxes.
    static void closeAll();
};

}  // namespace halvo
