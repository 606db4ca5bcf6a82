#pragma once
// The last safeguard before the account is deleted: the user confirms only by typing the
// account's phone number exactly. It answers and does nothing else.
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

// true: confirmed with the matching number; false: "Cancel". Not dismissible otherwise.
QCoro::Task<std::optional<bool>> dDeleteAccount(QString phone);

// The typed text matches when, trimmed at both ends, it equals the number exactly.
bool deleteAccountPhoneMatches(const QString& typed, const QString& phone);

}  // namespace halvo
