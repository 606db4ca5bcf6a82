#pragma once
// One inbound socket message, parsed at most once. The socket parses text that starts with
// "{" when it arrives; everything after it (reply matching, the packet router, screens
// listening for learned codes) reads `json` instead of parsing the text again.
#include "core/json/Json.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace halvo {

struct WsMessage {
    // The text as received, in UTF-8 (empty for a binary message). Kept as bytes: a large
    // message is parsed from them directly and never widened to UTF-16 on the way.
    QByteArray utf8;
    QByteArray binary;  // set only for a binary message
    bool isBinary = false;
    // The parsed value when the text starts with "{" and is valid JSON; shared so that
    // handing the message on never copies the document.
    std::shared_ptr<const Json> json;
    // True when the text starts with "{" but does not parse.
    bool badJson = false;

    QString text() const { return QString::fromUtf8(utf8); }
    bool startsLikeJson() const { return utf8.startsWith('{'); }

    static WsMessage fromUtf8(QByteArray utf8) {
        WsMessage m;
        m.utf8 = std::move(utf8);
        if (m.startsLikeJson()) m.setParsed(parseJson(m.utf8));
        return m;
    }
    static WsMessage fromText(const QString& text) { return fromUtf8(text.toUtf8()); }
    static WsMessage fromBinary(QByteArray bytes) {
        WsMessage m;
        m.binary = std::move(bytes);
        m.isBinary = true;
        return m;
    }

    void setParsed(std::optional<Json> parsed) {
        if (parsed) json = std::make_shared<const Json>(std::move(*parsed));
        else badJson = true;
    }
};

}  // namespace halvo
