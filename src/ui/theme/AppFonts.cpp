#include "ui/theme/AppFonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <mutex>

namespace halvo {

QString appFontFamily() {
    static std::once_flag once;
    static QString family;
    // A second caller waits here for the first one's registration: it never sees a half-set
    // family nor registers the files twice.
    std::call_once(once, [] {
        int id = -1;
        for (const char* w : {"Regular", "Medium", "Bold"}) {
            const int got =
                QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Vazirmatn-%1.ttf").arg(QLatin1String(w)));
            if (got >= 0 && id < 0) id = got;
        }
        const QStringList fams = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList{};
        family = fams.isEmpty() ? QStringLiteral("DejaVu Sans") : fams.first();
    });
    return family;
}

}  // namespace halvo
