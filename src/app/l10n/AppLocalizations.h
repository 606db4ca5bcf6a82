#pragma once
// Named texts that several screens share. Every text is English in the source and comes
// from the installed text set (Localization), so an instance always answers in the language
// active when it is asked; nothing is cached.
#include <QCoreApplication>
#include <QString>

namespace halvo {

class AppLocalizations {
    Q_DECLARE_TR_FUNCTIONS(AppLocalizations)
public:
    // The text set of the active language.
    static const AppLocalizations& of();

    // "ar", "de", "en" or "fa".
    QString localeName() const;

    QString id() const { return tr("ID"); }
    QString name() const { return tr("Name"); }
    QString call() const { return tr("Call"); }
    QString controllerTypeBangBang() const { return tr("Bang-Bang"); }
    QString controllerTypeNA() const { return tr("N/A"); }
    // The same word in every language.
    QString controllerTypePID() const { return QStringLiteral("PID"); }
};

// For code without a widget of its own (services, notices, command handlers).
inline const AppLocalizations& l10n() { return AppLocalizations::of(); }

}  // namespace halvo
