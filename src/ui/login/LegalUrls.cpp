/*
 * Joins the build's legal host with one fixed path per page, so a change of host in the build
 * configuration moves all four links together.
 */
#include "ui/login/LegalUrls.h"

#include "BuildConfig.h"

namespace halvo {

namespace {
QUrl legalPageUrl(const char* path) { return QUrl(QString::fromUtf8(build::kLegalHost) + QLatin1String(path)); }
}  // namespace

QUrl LegalUrls::terms() { return legalPageUrl("/terms"); }
QUrl LegalUrls::privacy() { return legalPageUrl("/privacy"); }
QUrl LegalUrls::privacyChoices() { return legalPageUrl("/privacy-choices"); }
QUrl LegalUrls::support() { return legalPageUrl("/support"); }

}  // namespace halvo
