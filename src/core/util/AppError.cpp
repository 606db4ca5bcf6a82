/*
 * Turns a caught exception into text; the exception_ptr form rethrows it to learn its type and
 * passes standard exceptions to the other overload.
 */
#include "core/util/AppError.h"

namespace halvo {

QString errorText(const std::exception& e) {
    if (auto* app = dynamic_cast<const AppError*>(&e)) return app->message();
    return QString::fromUtf8(e.what());
}

QString errorText(std::exception_ptr e) {
    if (!e) return {};
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return errorText(ex);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

}  // namespace halvo
