#pragma once
// What a command that saves, deletes or runs something on a module hands back to the page
// that asked: it passed the reply test, or the text to show for its failure. Commands close
// nothing and show no failure themselves; the page decides.
#include "core/json/Json.h"

#include <QString>
#include <optional>
#include <utility>

namespace halvo {

struct Outcome {
    bool ok = false;
    QString error;  // the failure text for the notice; empty when ok
    // The module's reply when one came (a command that reads something finds it here).
    std::optional<Json> reply;

    static Outcome success(std::optional<Json> reply = std::nullopt) { return Outcome{true, {}, std::move(reply)}; }
    static Outcome failure(QString text, std::optional<Json> reply = std::nullopt) {
        return Outcome{false, std::move(text), std::move(reply)};
    }
    explicit operator bool() const { return ok; }
};

}  // namespace halvo
