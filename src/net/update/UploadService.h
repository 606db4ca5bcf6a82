#pragma once
// Firmware transfers: which firmware is the latest for a module type (a HEAD to the
// firmware endpoint), the image itself (a capped download), and its upload to a module
// over the local network as a multipart form described by "X-HALVO-FW-*" headers.
//
// Every transfer goes through an HttpClient the caller owns (its clock drives the
// time-outs; the backend's interceptor is never on it, so no account token goes along).
// Nothing here shows anything: failures are exceptions with short English texts.
#include "net/http/HttpClient.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class LocalAuthHooks;

// The module a firmware image goes to, as its view model names it.
struct FirmwareTarget {
    QString mid;
    QString label;     // the module as the user knows it (the password dialog)
    QString typeName;  // the model code, e.g. "KORA"
    std::optional<QString> localIp;
};

class UploadService {
public:
    using Progress = std::function<void(qint64 done, qint64 total)>;

    static constexpr std::chrono::seconds kVersionCheckLimit{4};
    static constexpr std::chrono::seconds kDownloadConnectLimit{10};
    // The longest stall of a download or an upload, and the most a whole transfer may take.
    static constexpr std::chrono::seconds kTransferStallLimit{60};
    static constexpr std::chrono::minutes kTransferTotalLimit{30};

    // The firmware endpoint: the backend this build was made for, with "/firmware/update".
    // A backend address stored in the settings does not move it; tests may.
    static QUrl firmwareEndpoint();
    static void setFirmwareEndpoint(std::optional<QUrl> url);

    // "<type>_2.00+00.bin", what the endpoint is asked about.
    static QString imageName(const QString& typeName);
    // Lower-case hexadecimal SHA-256 of the image.
    static QString sha256Hex(const QByteArray& image);

    // The latest version the endpoint offers for the image name (HEAD, 4 s for each
    // phase). An HttpError with the response for a status outside 200..299 (404: no newer
    // firmware); "Invalid latest firmware response" when the version header is missing.
    static QCoro::Task<QString> latestVersion(HttpClient& client, QUrl endpoint, QString imageName);

    // The image (GET). Fails on a status outside 200..299, an empty body, a body shorter
    // than announced or larger than the file cap.
    static QCoro::Task<QByteArray> download(HttpClient& client, QUrl endpoint, QString imageName, Progress progress);

    // POSTs the image as the multipart part "file" with these headers; fails on a status
    // outside 200..299 or a stall longer than the stall limit.
    static QCoro::Task<> upload2(HttpClient& client, QByteArray image, QUrl url, QList<HttpHeader> headers,
                                 Progress progress);

    // The whole upload to a module: only to an IPv4 literal whose "config.get" names this
    // module; the module's local token and the firmware headers; one unlock and a second
    // send when the module answers 401. digest: the image's, computed when empty.
    static QCoro::Task<> uploadToModule(HttpClient& client, LocalAuthHooks* auth, FirmwareTarget target,
                                        QByteArray image, QString digest, std::optional<QString> version,
                                        Progress progress);

    // The multipart body of one part named "file" and the content type naming its boundary.
    struct Multipart {
        QByteArray contentType;
        QByteArray body;
    };
    static Multipart multipartFile(const QByteArray& image);
};

}  // namespace halvo
