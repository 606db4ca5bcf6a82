#pragma once
// The one rule for the text a user sees when a module refuses a request, and for the text
// of any failure shown in a notice or under a form.
#include "core/json/Json.h"

#include <QString>
#include <exception>
#include <optional>

namespace halvo {

// The module's error text of a reply, the first that applies:
// - "error" is a map: its "msg", else "message", else "code", as text (a map with none of
//   them is no error text);
// - "error" is another non-null value: its text;
// - otherwise, when "payload" is a map, the same two rules on the payload's "error".
// None when no rule gives a text.
std::optional<QString> replyErrorText(const Json& reply);

// The failure text for a reply that did not pass the reply test: its error text, else
// fallback. No reply at all is "Connection error" (translated).
QString replyFailureText(const std::optional<Json>& reply, const QString& fallback);

// A failure's text as shown: a leading "Exception: " (how the failures of a message read in
// the module's own tools) is dropped.
QString shownErrorText(QString text);
QString shownErrorText(std::exception_ptr error);

// The translated "Connection error".
QString connectionErrorText();

}  // namespace halvo
