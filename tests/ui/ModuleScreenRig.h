#pragma once
// Module screens in a window with the app's navigator and routes, over the command layer on
// a real store and a scripted request road; modules come from a fake list. Each screen area
// adds its own module builders and readings of what was stored.
#include "../net/commands/CommandsFixture.h"
#include "net/commands/Commands.h"
#include "support/RunSync.h"
#include "support/ScreenshotKit.h"
#include "support/UiHost.h"
#include "ui/shell/Routes.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace halvo::test {

struct ModuleScreenRig : NavHost {
    Bench bench;

    // reply: what every request is answered with until the test says otherwise.
    explicit ModuleScreenRig(QSize size, const char* reply = nullptr) : NavHost(size) {
        ctx.commands = &bench.handlers->commands();
        navigator->setFactory([this](Screen s, const ScreenArgs& a) { return routes::create(ctx, s, a); });
        if (reply) bench.replyWith(QString::fromLatin1(reply));
        // The stack came after the window was shown: it shows now, as in the app.
        stack->show();
    }
    void put(const ModuleVM& vm) {
        source->put(vm);
        runSync(modules->refresh());
    }
    template <typename W = QWidget>
    W* named(const QString& name) const {
        return window->findChild<W*>(name);
    }
    QString text(const QString& name) const {
        auto* l = named<QLabel>(name);
        return l ? l->text() : QStringLiteral("<missing %1>").arg(name);
    }
    void click(const QString& name) const {
        auto* b = named<QAbstractButton>(name);
        QVERIFY2(b, qPrintable(name));
        QVERIFY2(b->isEnabled(), qPrintable(name + QStringLiteral(" disabled")));
        b->click();
    }
    QStringList methods() const { return bench.f.requests.methods(); }
};

// The pictures of one row of addShotRows (its theme and language) at a phone's and a wide
// window's size: shoot(tag, size) builds the page at that size and saves its pictures with
// the tag in their names. The theme and language go back to the defaults afterwards.
template <typename Shoot>
void shootAtEachSize(Shoot&& shoot) {
    shootAtSizes(shotSizes(),
                 [&](QSize size, bool dark, const QString& lang) { shoot(shotTag(lang, dark, size), size); });
}

}  // namespace halvo::test
