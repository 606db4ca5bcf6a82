#pragma once
// A module's security system and its RF and IR code stores: the list of sensors and keyfobs,
// the alarm settings, and the requests of the RF signals and IR remotes screens. Each command
// sends one request and hands back its outcome; it shows nothing and closes nothing.
#include "core/module/ConfigM.h"
#include "core/security/SSSensor.h"
#include "net/commands/CommandRoad.h"
#include "net/hub/HubPacket.h"

namespace halvo::commands {

class Security final : public CommandRoad {
    Q_OBJECT
public:
    using CommandRoad::CommandRoad;

    // ---- sensors and keyfobs ("sss") ------------------------------------------------------
    // {"method":"config.set","params":{"sss":[…],"reset":false}}: nothing else of the
    // configuration is sent.
    static Json sensorsRequest(const QList<SSSensor>& list);
    // An RF sensor or keyfob the module has not numbered yet: the cloud would drop the whole
    // list (raw codes stay local), so such a list goes over the local link or not at all.
    static bool needsLocalLink(const QList<SSSensor>& list);
    // Writes the whole list. Local while the socket is connected, else through the cloud
    // (unless needsLocalLink). A passing reply that carries this module's configuration is
    // stored and the module redrawn. Fails with "Connection error" or the module's text.
    QCoro::Task<Outcome> saveSensors(ModuleVM module, QList<SSSensor> list);

    // ---- alarm settings ("ssc") -----------------------------------------------------------
    // {"ssc":{"ad","ae","tc"},"reset":false}: only the settings the page edits, so newer
    // values the module holds elsewhere in its configuration are never undone.
    static Json settingsRequest(const SecuritySystemConfig& ssc);
    // Fails with "Error setting module".
    QCoro::Task<Outcome> saveSettings(ModuleVM module, SecuritySystemConfig ssc);

    // ---- RF code library ------------------------------------------------------------------
    // Local while the socket is connected, else through the cloud, whose filter lets only
    // requests without raw codes pass. A success carries the reply; its "params" is the result.
    QCoro::Task<Outcome> rfRequest(ModuleVM module, Json request);

    // ---- IR codes -------------------------------------------------------------------------
    // Over the local link only, never through the cloud.
    QCoro::Task<Outcome> irRequest(ModuleVM module, Json request);

    // ---- learned codes --------------------------------------------------------------------
    // Whether a pushed packet speaks for this module: from its own local socket, or through
    // the cloud naming it while the module has no usable local address.
    static bool isFromModule(const HubPacket& packet, const ModuleVM& module);
    // The code of a "NotifyRFCode" packet: "c", else "code", read leniently; none when the
    // packet is not one, or the code is missing or not above 0.
    static std::optional<int64_t> rfCodeOf(const Json& packet);

    // The English "Connection error" of the RF screen and the security list's write.
    static QString connectionErrorEnglish() { return QStringLiteral("Connection error"); }
    static QString errorSettingModuleText();

private:
    QCoro::Task<Outcome> sendWith(Json request, SendOptions options, QString noReply);
};

}  // namespace halvo::commands
