#pragma once
// The command UI of the tests: records the notices and questions it was given and answers
// questions as told (at once, or when the test releases them).
#include "core/util/AppError.h"
#include "net/commands/Handlers.h"

#include <QObject>
#include <QStringList>
#include <qcoro/qcorosignal.h>

namespace halvo::test {

// Releases held questions with an answer.
class QuestionGate final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void answered(bool yes);
};

struct FakeCommandUi final : ICommandUi {
    QStringList infos, errors, toasts;
    std::optional<std::chrono::microseconds> duration;
    void info(const QString& t) override { infos << t; }
    // When set, awaited information dialogs stay open until the gate answers.
    QuestionGate* holdInfos = nullptr;
    QCoro::Task<> infoClosed(QString t) override {
        infos << t;
        if (holdInfos) co_await qCoro(holdInfos, &QuestionGate::answered);
    }
    void errorNotice(const QString& t, std::chrono::milliseconds) override { errors << t; }
    void toast(const QString& t, bool) override { toasts << t; }
    QCoro::Task<std::optional<std::chrono::microseconds>> pickDuration() override { co_return duration; }
    QString errorMessage(std::exception_ptr e) override { return errorText(e); }

    QStringList snackbars, questions;
    bool confirmAnswer = false;
    // When set, questions wait for the gate's answer instead.
    QuestionGate* holdQuestions = nullptr;
    std::optional<NameAndIcon> nameAndIcon;
    void snackbar(const QString& t) override { snackbars << t; }
    QCoro::Task<bool> confirm(QString t) override {
        questions << t;
        if (holdQuestions) co_return co_await qCoro(holdQuestions, &QuestionGate::answered);
        co_return confirmAnswer;
    }
    QCoro::Task<std::optional<NameAndIcon>> editNameAndIcon(QString, const CIcon*) override {
        const std::optional<NameAndIcon> answer = nameAndIcon;  // co_return of a member moves it out
        co_return answer;
    }
};

}  // namespace halvo::test
