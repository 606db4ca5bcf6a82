#pragma once
// Where the key of the encrypted secret store lives (the OS keyring in the app, a fake in
// tests). The store asks for the key once per run and stores a new one when none exists.
#include <QByteArray>
#include <qcoro/qcorotask.h>

namespace halvo {

class ISecretKeyProvider {
public:
    enum class Status {
        Ok,           // key holds the stored key
        NotFound,     // the keyring works but holds no key yet
        Unavailable,  // no usable keyring: keep secrets in memory for this run
    };
    struct Result {
        Status status = Status::Unavailable;
        QByteArray key;
    };

    virtual ~ISecretKeyProvider() = default;
    virtual QCoro::Task<Result> readKey() = 0;
    // True when the key was stored.
    virtual QCoro::Task<bool> storeKey(QByteArray key) = 0;
};

}  // namespace halvo
