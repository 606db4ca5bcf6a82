/*
 * Finds out the latest firmware version, downloads the image and posts it to a module on the local
 * network. The version check and the download both ask the endpoint about an image name, and
 * nothing is kept between calls except an optional endpoint override. An upload runs in a fixed
 * order: check the version and address, ask the module for its config, send, and after a 401
 * unlock and send once more. Failures leave as exceptions, so a normal return means the step
 * succeeded.
 */
#include "net/update/UploadService.h"

#include "BuildConfig.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "core/util/HostAddress.h"
#include "net/local/RestService.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace halvo {

namespace {

// One value for the whole process, created empty on the first call; the getter and setter of the
// endpoint both work on this reference.
std::optional<QUrl>& endpointOverride() {
    static std::optional<QUrl> url;
    return url;
}

// The module's update handler at an IPv4 literal (with a port in tests), else none.
std::optional<QUrl> moduleUpdateUrl(const std::optional<QString>& localIp) {
    // A missing address and one that does not parse end the same way, as no URL.
    const auto parsed = localIp ? address::parseIpv4WithPort(*localIp) : std::nullopt;
    if (!parsed) return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // In strict mode a malformed host is not corrected but leaves the URL invalid, which the
    // isValid() check below turns into none.
    url.setHost(parsed->host, QUrl::StrictMode);
    if (parsed->port) url.setPort(*parsed->port);
    url.setPath(QStringLiteral("/update"));
    if (!url.isValid()) return std::nullopt;
    return url;
}

// An exception_ptr can't be inspected directly, so it is rethrown here to reach its type; anything
// but an HttpError counts as not a 401.
bool isUnauthorized(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const HttpError& e) {
        return e.statusCode() == 401;
    } catch (...) {
        return false;
    }
}

// The values are taken by copy because the coroutine keeps them across its wait; client and auth
// are plain pointers and must outlive the task.
QCoro::Task<> sendToModule(HttpClient* client, LocalAuthHooks* auth, FirmwareTarget target, QString address,
                           QUrl url, QByteArray image, QString digest, QString version,
                           UploadService::Progress progress) {
    // Read at each send, so a send after an unlock carries the new token.
    QList<HttpHeader> headers = auth ? auth->headersForHost(address, target.mid) : QList<HttpHeader>();
    headers.append({QByteArrayLiteral("X-HALVO-FW-Type"), target.typeName.toUtf8()});
    headers.append({QByteArrayLiteral("X-HALVO-FW-Version"), version.toUtf8()});
    headers.append({QByteArrayLiteral("X-HALVO-FW-Size"), QByteArray::number(image.size())});
    headers.append({QByteArrayLiteral("X-HALVO-FW-SHA256"), digest.toLatin1()});
    co_await UploadService::upload2(*client, std::move(image), std::move(url), std::move(headers),
                                    std::move(progress));
}

}  // namespace

QUrl UploadService::firmwareEndpoint() {
    if (endpointOverride()) return *endpointOverride();
    return QUrl(QString::fromUtf8(build::kDefaultServerUrl) + QStringLiteral("/firmware/update"));
}

void UploadService::setFirmwareEndpoint(std::optional<QUrl> url) { endpointOverride() = std::move(url); }

QString UploadService::imageName(const QString& typeName) { return typeName + QStringLiteral("_2.00+00.bin"); }

QString UploadService::sha256Hex(const QByteArray& image) {
    return QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex());
}

QCoro::Task<QString> UploadService::latestVersion(HttpClient& client, QUrl endpoint, QString imageName) {
    HttpRequest r = HttpRequest::get(std::move(endpoint));
    // HEAD brings the headers without the image, and the version is in a header.
    r.method = "HEAD";
    r.setHeader("Cache-Control", "no-cache");
    r.setHeader("Pragma", "no-cache");
    r.setHeader("x-esp8266-version", imageName.toUtf8());
    r.connectTimeout = kVersionCheckLimit;
    r.receiveTimeout = kVersionCheckLimit;
    // Twice the phase limit: 4 s to connect plus 4 s to receive gives 8 s in all.
    r.totalTimeout = kVersionCheckLimit * 2;
    const HttpResponse res = co_await client.send(std::move(r));
    // A missing header becomes an empty string, so it fails the same check as an empty one.
    const QString version = QString::fromUtf8(res.header("x-halvo-fw-version").value_or(QByteArray()));
    LogA::i(QStringLiteral("latest version = ") + version);
    if (version.isEmpty()) throw AppError(QStringLiteral("Invalid latest firmware response"), AppError::Kind::Format);
    co_return version;
}

QCoro::Task<QByteArray> UploadService::download(HttpClient& client, QUrl endpoint, QString imageName,
                                                Progress progress) {
    HttpRequest r = HttpRequest::get(std::move(endpoint));
    r.setHeader("x-esp8266-version", imageName.toUtf8());
    r.setHeader("content-type", "application/octet-stream");
    r.maxBodyBytes = limits::kFileDownloadBytes;
    r.connectTimeout = kDownloadConnectLimit;
    r.receiveTimeout = kTransferStallLimit;
    r.totalTimeout = kTransferTotalLimit;
    r.onDownloadProgress = std::move(progress);
    // A status outside 200..299 or a body cut short fails in the client; an empty image is
    // no firmware either.
    HttpResponse res = co_await client.send(std::move(r));
    if (res.body.isEmpty()) throw AppError(QStringLiteral("Empty firmware image"), AppError::Kind::Format);
    co_return std::move(res.body);
}

UploadService::Multipart UploadService::multipartFile(const QByteArray& image) {
    QByteArray boundary = QByteArrayLiteral("halvo-fw-");
    // 64 random bits, up to 16 hex digits, make it practically impossible for the boundary to
    // occur inside the image and end the part early.
    boundary += QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    Multipart m;
    m.contentType = QByteArrayLiteral("multipart/form-data; boundary=") + boundary;
    // The text around the image takes at most 174 bytes with the longest boundary, so 256 spare
    // bytes avoid a second allocation.
    m.body.reserve(image.size() + 256);
    m.body += "--" + boundary + "\r\n";
    m.body += "Content-Disposition: form-data; name=\"file\"; filename=\"firmware.bin\"\r\n";
    m.body += "Content-Type: application/octet-stream\r\n\r\n";
    m.body += image;
    // The line break before the closing boundary belongs to the delimiter, so it does not become
    // part of the image.
    m.body += "\r\n--" + boundary + "--\r\n";
    return m;
}

QCoro::Task<> UploadService::upload2(HttpClient& client, QByteArray image, QUrl url, QList<HttpHeader> headers,
                                     Progress progress) {
    Multipart form = multipartFile(image);
    // The form holds its own copy by now; this reference is dropped rather than kept for the whole
    // transfer.
    image.clear();
    HttpRequest r = HttpRequest::get(std::move(url));
    r.method = "POST";
    // Replaces the whole header list, so Content-Type has to be set after it.
    r.headers = std::move(headers);
    r.setHeader("Content-Type", form.contentType);
    r.rawBody = std::move(form.body);
    r.redactBody = true;
    r.maxBodyBytes = limits::kModuleJsonReplyBytes;
    r.connectTimeout = kDownloadConnectLimit;
    r.receiveTimeout = kTransferStallLimit;
    r.totalTimeout = kTransferTotalLimit;
    r.onUploadProgress = std::move(progress);
    co_await client.send(std::move(r));
}

QCoro::Task<> UploadService::uploadToModule(HttpClient& client, LocalAuthHooks* auth, FirmwareTarget target,
                                            QByteArray image, QString digest, std::optional<QString> version,
                                            Progress progress) {
    HttpClient* http = &client;
    // Checked before any traffic, since the version goes out as a header with the image.
    if (!version || version->isEmpty()) throw AppError(QStringLiteral("missing firmware target version"));
    const std::optional<QUrl> url = moduleUpdateUrl(target.localIp);
    if (!url) throw AppError(QStringLiteral("Invalid module address"));
    // The dereference relies on the URL check above: a URL exists only when localIp has a value.
    const QString address = *target.localIp;
    if (digest.isEmpty()) digest = sha256Hex(image);

    // The image and the module's token go only to the module that proves to be this one.
    RestService rest(*http, address, target.mid, target.label, auth);
    const std::optional<ConfigM> config = co_await rest.jrpc_config_get();
    if (!config || config->mid != target.mid) {
        LogA::w(QStringLiteral("module at %1 did not answer as %2; firmware not sent").arg(address, target.mid));
        throw AppError(QStringLiteral("Another module answered at %1").arg(address));
    }

    std::exception_ptr first;
    try {
        // Image, digest and progress are copied, not moved, because a second send may still need
        // them.
        co_await sendToModule(http, auth, target, address, *url, image, digest, *version, progress);
        co_return;
    } catch (...) {
        // Kept for after the handler, as C++ allows no co_await inside a catch block and the
        // unlock has to wait.
        first = std::current_exception();
    }
    if (!auth || !isUnauthorized(first)) std::rethrow_exception(first);
    const bool unlocked = co_await auth->unlock(address, target.mid, target.label);
    // When the unlock does not succeed, the caller gets the original 401.
    if (!unlocked) std::rethrow_exception(first);
    // The last attempt, so the values can be moved; whatever it throws, a further 401 included,
    // goes straight to the caller.
    co_await sendToModule(http, auth, target, address, *url, std::move(image), std::move(digest), *version,
                          std::move(progress));
}

}  // namespace halvo
