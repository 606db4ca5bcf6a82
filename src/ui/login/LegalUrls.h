#pragma once
// The legal and support pages on the web, which the sign-in pages and the drawer link to.
#include <QUrl>

namespace halvo {

struct LegalUrls {
    static QUrl terms();
    static QUrl privacy();
    static QUrl privacyChoices();
    static QUrl support();
};

}  // namespace halvo
