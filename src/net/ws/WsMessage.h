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
    QString text;       // the text as received (empty for a binary message)
    QByteArray binary;  // set only for a binary message
    bool isBinary = false;
    // The parsed value when the text starts with "{" and is valid JSON; shared so that
    // handing the message on never copies the document.
    std::shared_ptr<const Json> json;
    // True when the text starts with "{" but does not parse.
    bool badJson = false;

    static WsMessage fromText(QString text) {
        WsMessage m;
        m.text = std::move(text);
        if (m.text.startsWith(QLatin1Char('{'))) {
            const QByteArray utf8 = m.text.toUtf8();
            if (auto parsed = parseJson(utf8)) {
                m.json = std::make_shared<const Json>(std::move(*parsed));
            } else {
                m.badJson = true;
            }
        }
        return m;
    }
    static WsMessage fromBinary(QByteArray bytes) {
        WsMessage m;
        m.binary = std::move(bytes);
        m.isBinary = true;
        return m;
    }
};

}  // namespace halvo
