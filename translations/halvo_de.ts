<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>ACTexts</name>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 Sekunde</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 Sekunden</translation>
    </message>
    <message>
        <source>Sensor </source>
        <translation>Sensor </translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Controller name cannot be empty</source>
        <translation>Der Reglername darf nicht leer sein</translation>
    </message>
    <message>
        <source>Sensor not selected</source>
        <translation>Kein Sensor ausgewählt</translation>
    </message>
</context>
<context>
    <name>AC_t</name>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>Bang-Bang</source>
        <translation>Zweipunkt</translation>
    </message>
    <message>
        <source>PID</source>
        <translation>PID</translation>
    </message>
</context>
<context>
    <name>AlertRules</name>
    <message>
        <source>Alarm Triggered</source>
        <translation>Alarm ausgelöst</translation>
    </message>
    <message>
        <source>Alarm Armed</source>
        <translation>Alarm scharf geschaltet</translation>
    </message>
    <message>
        <source>Alarm Disarmed</source>
        <translation>Alarm unscharf geschaltet</translation>
    </message>
    <message>
        <source>Run schedule</source>
        <translation>Zeitplan ausgeführt</translation>
    </message>
    <message>
        <source>Push Notification</source>
        <translation>Push-Benachrichtigung</translation>
    </message>
    <message>
        <source>Instant alerts to your phone</source>
        <translation>Sofortige Hinweise auf Ihr Telefon</translation>
    </message>
    <message>
        <source>Cloud SMS</source>
        <translation>Cloud-SMS</translation>
    </message>
    <message>
        <source>SMS via cloud server (uses credit)</source>
        <translation>SMS über den Cloud-Server (verbraucht Guthaben)</translation>
    </message>
    <message>
        <source>Cloud Call</source>
        <translation>Cloud-Anruf</translation>
    </message>
    <message>
        <source>Voice call via cloud server (uses credit)</source>
        <translation>Sprachanruf über den Cloud-Server (verbraucht Guthaben)</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Anruf</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>Um diese Einstellung zu ändern, verbinden Sie sich mit dem lokalen WLAN des Geräts</translation>
    </message>
    <message>
        <source>Error saving changes</source>
        <translation>Fehler beim Speichern der Änderungen</translation>
    </message>
</context>
<context>
    <name>AppLocalizations</name>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Anruf</translation>
    </message>
    <message>
        <source>Bang-Bang</source>
        <translation>Zweipunkt</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
</context>
<context>
    <name>CardMenu</name>
    <message>
        <source>Run once</source>
        <translation>Einmal ausführen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>CommunicationService</name>
    <message>
        <source>Connection error</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>Fehler beim Senden der Daten</translation>
    </message>
</context>
<context>
    <name>DevCrashBadge</name>
    <message>
        <source>Crash reported: %1</source>
        <translation>Absturz gemeldet: %1</translation>
    </message>
</context>
<context>
    <name>EventActor</name>
    <message>
        <source>Android app</source>
        <translation>Android-App</translation>
    </message>
    <message>
        <source>iOS app</source>
        <translation>iOS-App</translation>
    </message>
    <message>
        <source>Windows app</source>
        <translation>Windows-App</translation>
    </message>
    <message>
        <source>Web app</source>
        <translation>Web-App</translation>
    </message>
    <message>
        <source>App</source>
        <translation>App</translation>
    </message>
    <message>
        <source>Local connection</source>
        <translation>Lokale Verbindung</translation>
    </message>
    <message>
        <source>Remote connection</source>
        <translation>Fernverbindung</translation>
    </message>
    <message>
        <source>Local web interface</source>
        <translation>Lokale Weboberfläche</translation>
    </message>
    <message>
        <source>RF remote</source>
        <translation>RF-Fernbedienung</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Zeitplan</translation>
    </message>
    <message>
        <source>Physical input</source>
        <translation>Physischer Eingang</translation>
    </message>
    <message>
        <source>Automatic control</source>
        <translation>Automatische Steuerung</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
</context>
<context>
    <name>GroupEditV</name>
    <message>
        <source>Input %1</source>
        <translation>Eingang %1</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>Sensor %1</translation>
    </message>
</context>
<context>
    <name>Handlers</name>
    <message>
        <source>Error sending data</source>
        <translation>Fehler beim Senden der Daten</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>Executed</source>
        <translation>Ausgeführt</translation>
    </message>
    <message>
        <source>Not implemented</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <source>Saved, restarting...</source>
        <translation>Gespeichert, Neustart...</translation>
    </message>
    <message>
        <source>This will remove your remote access to %1 from VELTO servers and delete this device&apos;s local cache from this app. Restoring access may require being physically near the device and adding it again. Continue?</source>
        <translation>Dadurch wird Ihr Fernzugriff auf %1 von den VELTO-Servern entfernt und der lokale Zwischenspeicher dieses Geräts aus dieser App gelöscht. Um den Zugriff wiederherzustellen, müssen Sie sich eventuell in der Nähe des Geräts befinden und es erneut hinzufügen. Fortfahren?</translation>
    </message>
    <message>
        <source>Remove?</source>
        <translation>Entfernen?</translation>
    </message>
    <message>
        <source>Unable to send data to module</source>
        <translation>Daten können nicht an das Modul gesendet werden</translation>
    </message>
    <message>
        <source>The module&apos;s settings are not known yet. Wait until it has been reached once.</source>
        <translation>Die Einstellungen des Moduls sind noch nicht bekannt. Warten Sie, bis es einmal erreicht wurde.</translation>
    </message>
    <message>
        <source>The module&apos;s settings can be changed only on its local network.</source>
        <translation>Die Einstellungen des Moduls lassen sich nur in seinem lokalen Netzwerk ändern.</translation>
    </message>
    <message>
        <source>Failed to save settings</source>
        <translation>Einstellungen konnten nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Error configuring module</source>
        <translation>Fehler beim Konfigurieren des Moduls</translation>
    </message>
    <message>
        <source>Failed to set time</source>
        <translation>Zeit konnte nicht eingestellt werden</translation>
    </message>
    <message>
        <source>Deleted from this app, but remote access was not removed from the servers.</source>
        <translation>Aus dieser App gelöscht, aber der Fernzugriff wurde nicht von den Servern entfernt.</translation>
    </message>
</context>
<context>
    <name>IRRemotesV</name>
    <message>
        <source>Code name</source>
        <translation>Code name</translation>
    </message>
    <message>
        <source>Device (optional)</source>
        <translation>Device (optional)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Raw samples</source>
        <translation>Raw samples</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>IfBase</name>
    <message>
        <source>Sat</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>So</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>Di</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>Mi</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>For more than %1 seconds </source>
        <translation>Länger als %1 Sekunden </translation>
    </message>
    <message>
        <source>Invalid type</source>
        <translation>Ungültiger Typ</translation>
    </message>
    <message>
        <source>more than</source>
        <translation>mehr als</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>weniger als</translation>
    </message>
    <message>
        <source>on</source>
        <translation>an</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>Input %1 was %2 </source>
        <translation>Eingang %1 war %2 </translation>
    </message>
    <message>
        <source>Output %1 was %2 </source>
        <translation>Ausgang %1 war %2 </translation>
    </message>
    <message>
        <source>Temperature is %1 %2</source>
        <translation>Temperatur ist %1 %2</translation>
    </message>
    <message>
        <source>Humidity is %1 %2</source>
        <translation>Luftfeuchte ist %1 %2</translation>
    </message>
    <message>
        <source>Level meter is %1 %2</source>
        <translation>Füllstand ist %1 %2</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>Sensor %1</translation>
    </message>
    <message>
        <source>%1 %2 is %3 %4</source>
        <translation>%1 %2 ist %3 %4</translation>
    </message>
    <message>
        <source>Internet is connected</source>
        <translation>Internet ist verbunden</translation>
    </message>
    <message>
        <source>Internet is not connected</source>
        <translation>Internet ist nicht verbunden</translation>
    </message>
    <message>
        <source>Security mode is %1</source>
        <translation>Sicherheitsmodus ist %1</translation>
    </message>
    <message>
        <source>Security runtime is %1</source>
        <translation>Sicherheitszustand ist %1</translation>
    </message>
    <message>
        <source>Time is NOT between %1 and %2 on %3</source>
        <translation>Zeit liegt NICHT zwischen %1 und %2 (%3)</translation>
    </message>
    <message>
        <source>Time is between %1 and %2 on %3</source>
        <translation>Zeit liegt zwischen %1 und %2 (%3)</translation>
    </message>
    <message>
        <source>RF %1 triggered</source>
        <translation>RF %1 ausgelöst</translation>
    </message>
    <message>
        <source>RF remote code %1 received</source>
        <translation>RF-Fernbedienungscode %1 empfangen</translation>
    </message>
    <message>
        <source>RF trigger</source>
        <translation>RF-Auslöser</translation>
    </message>
    <message>
        <source>IR remote code #%1 received</source>
        <translation>IR-Fernbedienungscode #%1 empfangen</translation>
    </message>
    <message>
        <source>IR remote hash %1 received</source>
        <translation>IR-Fernbedienungs-Hash %1 empfangen</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>%1 was %2 </source>
        <translation>%1 war %2 </translation>
    </message>
    <message>
        <source>%1 is %2 %3</source>
        <translation>%1 ist %2 %3</translation>
    </message>
    <message>
        <source>Time is NOT between %1 and %2, every day</source>
        <translation>Zeit liegt täglich NICHT zwischen %1 und %2</translation>
    </message>
    <message>
        <source>Time is between %1 and %2, every day</source>
        <translation>Zeit liegt täglich zwischen %1 und %2</translation>
    </message>
</context>
<context>
    <name>LatestChangesService</name>
    <message>
        <source>A new version of the app has been released.</source>
        <translation>Eine neue Version der App ist erschienen.</translation>
    </message>
    <message>
        <source>To update the current apps, upgrade your module from the Update section to a version higher than 3.10.</source>
        <translation>Um die aktuellen Apps zu aktualisieren, bringen Sie Ihr Modul im Bereich Update auf eine Version höher als 3.10.</translation>
    </message>
    <message>
        <source>If you can&apos;t update the module, download app version 3.00.30 from the website.</source>
        <translation>Wenn Sie das Modul nicht aktualisieren können, laden Sie die App-Version 3.00.30 von der Website herunter.</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
</context>
<context>
    <name>LocationDrawerSection</name>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Unassigned</source>
        <translation>Unassigned</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Edit manual order</source>
        <translation>Edit manual order</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>Locations</translation>
    </message>
    <message>
        <source>Sort modules</source>
        <translation>Sort modules</translation>
    </message>
    <message>
        <source>Manage locations</source>
        <translation>Manage locations</translation>
    </message>
</context>
<context>
    <name>ModbusSettingsV</name>
    <message>
        <source>Connection error</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>Enter slave ID</source>
        <translation>Slave-ID eingeben</translation>
    </message>
    <message>
        <source>Slave ID must be numeric</source>
        <translation>Die Slave-ID muss eine Zahl sein</translation>
    </message>
    <message>
        <source>Slave ID must be positive</source>
        <translation>Die Slave-ID muss positiv sein</translation>
    </message>
    <message>
        <source>Enter baud rate</source>
        <translation>Baudrate eingeben</translation>
    </message>
    <message>
        <source>Baud rate must be numeric</source>
        <translation>Die Baudrate muss eine Zahl sein</translation>
    </message>
    <message>
        <source>Baud rate must be at least 9600</source>
        <translation>Die Baudrate muss mindestens 9600 sein</translation>
    </message>
</context>
<context>
    <name>ModuleCardCommands</name>
    <message>
        <source>Error sending data</source>
        <translation>Fehler beim Senden der Daten</translation>
    </message>
</context>
<context>
    <name>ModuleDinsEV</name>
    <message>
        <source>Detached</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>Flanke</translation>
    </message>
    <message>
        <source>Momentary</source>
        <translation>Taster</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>Umschalter</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
</context>
<context>
    <name>ModuleDoutsEV</name>
    <message>
        <source>Turn Off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation>Einschalten</translation>
    </message>
    <message>
        <source>Keep last state</source>
        <translation>Letzten Zustand behalten</translation>
    </message>
    <message>
        <source>Startup state</source>
        <translation>Zustand beim Start</translation>
    </message>
</context>
<context>
    <name>ModuleEvent</name>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Input %1 became Active</source>
        <translation>Eingang %1 wurde aktiv</translation>
    </message>
    <message>
        <source>Input %1 became Inactive</source>
        <translation>Eingang %1 wurde inaktiv</translation>
    </message>
    <message>
        <source>Device booted</source>
        <translation>Gerät gestartet</translation>
    </message>
    <message>
        <source>Device rebooted</source>
        <translation>Gerät neu gestartet</translation>
    </message>
    <message>
        <source>Device online</source>
        <translation>Gerät online</translation>
    </message>
    <message>
        <source>Device offline</source>
        <translation>Gerät offline</translation>
    </message>
    <message>
        <source>Schedule %1 executed</source>
        <translation>Zeitplan %1 ausgeführt</translation>
    </message>
    <message>
        <source>IFTTT task executed</source>
        <translation>IFTTT-Aufgabe ausgeführt</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>Szenen</translation>
    </message>
    <message>
        <source>Alarm armed</source>
        <translation>Alarm scharf geschaltet</translation>
    </message>
    <message>
        <source>Alarm disarmed</source>
        <translation>Alarm unscharf geschaltet</translation>
    </message>
    <message>
        <source>Zone %1 triggered</source>
        <translation>Zone %1 ausgelöst</translation>
    </message>
    <message>
        <source>Siren on</source>
        <translation>Sirene ein</translation>
    </message>
    <message>
        <source>Siren off</source>
        <translation>Sirene aus</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>Aktivität</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
</context>
<context>
    <name>ModuleInfoV</name>
    <message>
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>Nicht erreichbar</translation>
    </message>
    <message>
        <source>Wi‑Fi</source>
        <translation>WLAN</translation>
    </message>
    <message>
        <source>Local connection active; this older firmware may report Wi-Fi incorrectly</source>
        <translation>Lokale Verbindung aktiv; diese ältere Firmware meldet WLAN möglicherweise falsch</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>getrennt</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>Not known right now</source>
        <translation>Derzeit unbekannt</translation>
    </message>
    <message>
        <source>Local connection</source>
        <translation>Lokale Verbindung</translation>
    </message>
    <message>
        <source>Local IP</source>
        <translation>Lokale IP</translation>
    </message>
    <message>
        <source>MAC</source>
        <translation>MAC</translation>
    </message>
    <message>
        <source>GPRS is connected, but internet data is failing.</source>
        <translation>GPRS ist verbunden, aber die Internetdaten funktionieren nicht.</translation>
    </message>
</context>
<context>
    <name>ModuleSettingsV</name>
    <message>
        <source>General settings</source>
        <translation>Allgemeine Einstellungen</translation>
    </message>
    <message>
        <source>Network settings</source>
        <translation>Netzwerkeinstellungen</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>Eingänge</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Ereignisse</translation>
    </message>
    <message>
        <source>Internet connection</source>
        <translation>Internetverbindung</translation>
    </message>
    <message>
        <source>MQTT settings</source>
        <translation>MQTT-Einstellungen</translation>
    </message>
    <message>
        <source>Modbus server</source>
        <translation>Modbus-Server</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>Freigabe</translation>
    </message>
    <message>
        <source>Security settings</source>
        <translation>Sicherheitseinstellungen</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>Szenen</translation>
    </message>
    <message>
        <source>Advanced controllers</source>
        <translation>Erweiterte Regler</translation>
    </message>
    <message>
        <source>IR remotes</source>
        <translation>IR remotes</translation>
    </message>
    <message>
        <source>SIM users</source>
        <translation>SIM-Benutzer</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>Zeit einstellen</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>Geräteinfo</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisierung</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Connectivity</source>
        <translation>Konnektivität</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Automation</source>
        <translation>Automatisierung</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>Nicht erreichbar</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>Um diese Einstellung zu ändern, verbinden Sie sich mit dem lokalen WLAN des Geräts</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>Set device time using phone time?</source>
        <translation>Gerätezeit nach der Zeit dieses Telefons stellen?</translation>
    </message>
    <message>
        <source>Device time set</source>
        <translation>Gerätezeit eingestellt</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>NivoSettingsV</name>
    <message>
        <source>Cubic</source>
        <translation>Quaderförmig</translation>
    </message>
    <message>
        <source>Vertical cylinder</source>
        <translation>Stehender Zylinder</translation>
    </message>
    <message>
        <source>Horizontal cylinder</source>
        <translation>Liegender Zylinder</translation>
    </message>
    <message>
        <source>Lookup table</source>
        <translation>Wertetabelle</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>OutputTimelinePreview</name>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>RFSensorEditV</name>
    <message>
        <source>Sensor is disabled and will not trigger alarms</source>
        <translation>Der Sensor ist deaktiviert und löst keinen Alarm aus</translation>
    </message>
</context>
<context>
    <name>ReplyError</name>
    <message>
        <source>Connection error</source>
        <translation>Verbindungsfehler</translation>
    </message>
</context>
<context>
    <name>SSRemoteAction</name>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Disarm</source>
        <translation>Unscharf schalten</translation>
    </message>
</context>
<context>
    <name>SSRuntimeState</name>
    <message>
        <source>Idle</source>
        <translation>Ruhe</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>Trouble</source>
        <translation>Störung</translation>
    </message>
</context>
<context>
    <name>SSSensor</name>
    <message>
        <source>Unnamed</source>
        <translation>Unbenannt</translation>
    </message>
</context>
<context>
    <name>SSSensorType</name>
    <message>
        <source>Wired</source>
        <translation>Kabelgebunden</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>Funk</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Fernbedienung</translation>
    </message>
    <message>
        <source>Connected via cable to the module input</source>
        <translation>Per Kabel mit dem Eingang des Moduls verbunden</translation>
    </message>
    <message>
        <source>RF wireless sensor (433MHz)</source>
        <translation>RF-Funksensor (433MHz)</translation>
    </message>
    <message>
        <source>RF remote control for arming/disarming</source>
        <translation>RF-Fernbedienung zum Scharf- und Unscharfschalten</translation>
    </message>
</context>
<context>
    <name>SSSensorZone</name>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
</context>
<context>
    <name>SSSettingsV</name>
    <message>
        <source>Error setting module</source>
        <translation>Fehler beim Einstellen des Moduls</translation>
    </message>
    <message>
        <source>Error getting information</source>
        <translation>Fehler beim Abrufen der Informationen</translation>
    </message>
</context>
<context>
    <name>SSState</name>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Away</source>
        <translation>Abwesend</translation>
    </message>
    <message>
        <source>Stay</source>
        <translation>Anwesend</translation>
    </message>
    <message>
        <source>Night</source>
        <translation>Nacht</translation>
    </message>
</context>
<context>
    <name>SceneEditV</name>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
</context>
<context>
    <name>SchedEditV</name>
    <message>
        <source>Select time</source>
        <translation>Zeit wählen</translation>
    </message>
    <message>
        <source>Pick a date within a year</source>
        <translation>Wählen Sie ein Datum innerhalb eines Jahres</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>Startzeit</translation>
    </message>
</context>
<context>
    <name>ScheduleCard</name>
    <message>
        <source>Schedule %1</source>
        <translation>Zeitplan %1</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>Periodisch</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>Next run unavailable</source>
        <translation>Nächste Ausführung nicht verfügbar</translation>
    </message>
    <message>
        <source>Next run: %1 at %2</source>
        <translation>Nächste Ausführung: %1 um %2</translation>
    </message>
    <message>
        <source>Next scheduled time: %1 at %2</source>
        <translation>Nächster geplanter Zeitpunkt: %1 um %2</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pausiert</translation>
    </message>
    <message>
        <source>Schedule setup is incomplete</source>
        <translation>Zeitplan ist unvollständig eingerichtet</translation>
    </message>
    <message>
        <source>No run matches the current time windows</source>
        <translation>Keine Ausführung passt zu den aktuellen Zeitfenstern</translation>
    </message>
    <message>
        <source>in %1</source>
        <translation>in %1</translation>
    </message>
    <message>
        <source>Set for %1 device time</source>
        <translation>Eingestellt auf %1 Gerätezeit</translation>
    </message>
    <message>
        <source>Select days</source>
        <translation>Tage auswählen</translation>
    </message>
    <message>
        <source>No start time selected</source>
        <translation>Keine Startzeit ausgewählt</translation>
    </message>
    <message>
        <source>Every %1</source>
        <translation>Alle %1</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 weitere</translation>
    </message>
    <message>
        <source>%1 Output</source>
        <translation>%1 Ausgang</translation>
    </message>
    <message>
        <source>%1 Outputs</source>
        <translation>%1 Ausgänge</translation>
    </message>
</context>
<context>
    <name>ScheduleClockStrip</name>
    <message>
        <source>Connect to the same Wi-Fi as the device to sync its clock.</source>
        <translation>Verbinden Sie sich mit demselben WLAN wie das Gerät, um seine Uhr abzugleichen.</translation>
    </message>
    <message>
        <source>Set device time using phone time?</source>
        <translation>Gerätezeit nach der Telefonzeit einstellen?</translation>
    </message>
    <message>
        <source>Device clock updated</source>
        <translation>Geräteuhr aktualisiert</translation>
    </message>
    <message>
        <source>Failed to set time</source>
        <translation>Zeit konnte nicht eingestellt werden</translation>
    </message>
    <message>
        <source>Device time is not set</source>
        <translation>Gerätezeit ist nicht eingestellt</translation>
    </message>
    <message>
        <source>Schedules will not run until the device clock is set.</source>
        <translation>Zeitpläne laufen erst, wenn die Geräteuhr eingestellt ist.</translation>
    </message>
    <message>
        <source>Device time needs checking</source>
        <translation>Gerätezeit muss geprüft werden</translation>
    </message>
    <message>
        <source>The last clock reading is too old to predict the next run.</source>
        <translation>Die letzte Uhrzeitablesung ist zu alt, um die nächste Ausführung vorherzusagen.</translation>
    </message>
    <message>
        <source>Device time is unavailable</source>
        <translation>Gerätezeit ist nicht verfügbar</translation>
    </message>
    <message>
        <source>This device has not reported a usable clock reading.</source>
        <translation>Dieses Gerät hat keine brauchbare Uhrzeit gemeldet.</translation>
    </message>
    <message>
        <source>Device clock is %1 fast</source>
        <translation>Geräteuhr geht %1 vor</translation>
    </message>
    <message>
        <source>Device clock is %1 slow</source>
        <translation>Geräteuhr geht %1 nach</translation>
    </message>
    <message>
        <source>Schedules will run based on the device clock.</source>
        <translation>Zeitpläne laufen nach der Geräteuhr.</translation>
    </message>
    <message>
        <source>Device time zone is unavailable</source>
        <translation>Zeitzone des Geräts ist nicht verfügbar</translation>
    </message>
    <message>
        <source>The device has not reported the time zone needed to predict scheduled runs.</source>
        <translation>Das Gerät hat die Zeitzone, die für die Vorhersage geplanter Ausführungen nötig ist, nicht gemeldet.</translation>
    </message>
    <message>
        <source>Device and phone use different time zones</source>
        <translation>Gerät und Telefon nutzen verschiedene Zeitzonen</translation>
    </message>
    <message>
        <source>Schedules use device time (%1); your phone uses %2.</source>
        <translation>Zeitpläne nutzen die Gerätezeit (%1); Ihr Telefon nutzt %2.</translation>
    </message>
</context>
<context>
    <name>ScheduleM</name>
    <message>
        <source>Sa</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>Su</source>
        <translation>So</translation>
    </message>
    <message>
        <source>Mo</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tu</source>
        <translation>Di</translation>
    </message>
    <message>
        <source>We</source>
        <translation>Mi</translation>
    </message>
    <message>
        <source>Th</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>Fr</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>On</source>
        <translation>An</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>%1 min %2</source>
        <translation>%1 Min. %2</translation>
    </message>
    <message>
        <source>After %1, %2 %3</source>
        <translation>Nach %1, %2 %3</translation>
    </message>
    <message>
        <source>Select days</source>
        <translation>Tage wählen</translation>
    </message>
    <message>
        <source>Select times</source>
        <translation>Zeiten wählen</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 Tag</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 Tage</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 Stunden</translation>
    </message>
    <message>
        <source>1 minute</source>
        <translation>1 Minute</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 Minuten</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 Sekunde</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 Sekunden</translation>
    </message>
    <message>
        <source>and</source>
        <translation>und</translation>
    </message>
</context>
<context>
    <name>SelectWiredInputDialog</name>
    <message>
        <source>Select input</source>
        <translation>Eingang wählen</translation>
    </message>
    <message>
        <source>Select which wired input to use for this sensor</source>
        <translation>Wählen Sie den Kabeleingang für diesen Sensor</translation>
    </message>
    <message>
        <source>Input </source>
        <translation>Eingang </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
</context>
<context>
    <name>SensorCard</name>
    <message>
        <source>No data</source>
        <translation>Keine Daten</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Temperature &amp; Humidity</source>
        <translation>Temperatur &amp; Luftfeuchte</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Luftfeuchte</translation>
    </message>
</context>
<context>
    <name>SensorCardUtils</name>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>not current</source>
        <translation>nicht aktuell</translation>
    </message>
</context>
<context>
    <name>SensorState2</name>
    <message>
        <source>Remote Err</source>
        <translation>Fernfehler</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Not Found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>SensorTypeDialog</name>
    <message>
        <source>Input type</source>
        <translation>Eingangstyp</translation>
    </message>
    <message>
        <source>Choose the type of sensor you want to add</source>
        <translation>Wählen Sie die Art des Sensors, den Sie hinzufügen möchten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>SensorType_t</name>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Temperature &amp; Humidity</source>
        <translation>Temperatur &amp; Luftfeuchte</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Luftfeuchte</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>Liter</source>
        <translation>Liter</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Water level</source>
        <translation>Wasserstand</translation>
    </message>
    <message>
        <source>Level sensor power</source>
        <translation>Versorgung des Füllstandsensors</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>The module did not answer in time.</source>
        <translation>Das Modul hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
</context>
<context>
    <name>SimUsersV</name>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Add SIM user</source>
        <translation>SIM-Benutzer hinzufügen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>Bitte geben Sie Ihre Telefonnummer ein</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>Support</name>
    <message>
        <source>Received</source>
        <translation>Eingegangen</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>In Bearbeitung</translation>
    </message>
    <message>
        <source>Waiting for you</source>
        <translation>Wartet auf Sie</translation>
    </message>
    <message>
        <source>Resolved</source>
        <translation>Gelöst</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Geschlossen</translation>
    </message>
    <message>
        <source>Account and access</source>
        <translation>Konto und Zugang</translation>
    </message>
    <message>
        <source>App or website</source>
        <translation>App oder Website</translation>
    </message>
    <message>
        <source>Connectivity</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Device problem</source>
        <translation>Geräteproblem</translation>
    </message>
    <message>
        <source>General help</source>
        <translation>Allgemeine Hilfe</translation>
    </message>
</context>
<context>
    <name>ThenBase</name>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>Toggle output %1</source>
        <translation>Ausgang %1 umschalten</translation>
    </message>
    <message>
        <source>Turn output %1 %2</source>
        <translation>Ausgang %1: %2</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>On</source>
        <translation>An</translation>
    </message>
    <message>
        <source> for %1 seconds</source>
        <translation> für %1 Sekunden</translation>
    </message>
    <message>
        <source> after %1 seconds delay</source>
        <translation> nach %1 Sekunden Verzögerung</translation>
    </message>
    <message>
        <source>Auto message</source>
        <translation>Automatische Nachricht</translation>
    </message>
    <message>
        <source>Send notification</source>
        <translation>Benachrichtigung senden</translation>
    </message>
    <message>
        <source>Send SMS to %1</source>
        <translation>SMS an %1 senden</translation>
    </message>
    <message>
        <source>Call %1 (%2)</source>
        <translation>%1 anrufen (%2)</translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation>Verbunden bleiben</translation>
    </message>
    <message>
        <source>Missed call alert</source>
        <translation>Hinweis per verpasstem Anruf</translation>
    </message>
    <message>
        <source>Run schedule %1</source>
        <translation>Zeitplan %1 ausführen</translation>
    </message>
    <message>
        <source>Run scenario %1</source>
        <translation>Szenario %1 ausführen</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Send IR code %1</source>
        <translation>IR-Code %1 senden</translation>
    </message>
    <message>
        <source>Wait for %1 seconds</source>
        <translation>%1 Sekunden warten</translation>
    </message>
    <message>
        <source>Toggle %1</source>
        <translation>%1 umschalten</translation>
    </message>
    <message>
        <source>Turn %1 %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Zeitplan</translation>
    </message>
    <message>
        <source>Run %1</source>
        <translation>%1 ausführen</translation>
    </message>
    <message>
        <source>Scenario</source>
        <translation>Szenario</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>Connection error</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>No app could open this link: %1</source>
        <translation>Keine App konnte diesen Link öffnen: %1</translation>
    </message>
</context>
<context>
    <name>halvo::ACCard</name>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>Controller </source>
        <translation>Regler </translation>
    </message>
    <message>
        <source>Current Value: </source>
        <translation>Aktueller Wert: </translation>
    </message>
</context>
<context>
    <name>halvo::ACEditV</name>
    <message>
        <source>The module is gone</source>
        <translation>Das Modul ist nicht mehr da</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Controller Type</source>
        <translation>Reglertyp</translation>
    </message>
    <message>
        <source>Measured value</source>
        <translation>Messwert</translation>
    </message>
    <message>
        <source>Select measured value</source>
        <translation>Messwert wählen</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>Ausgang wählen</translation>
    </message>
    <message>
        <source>Output </source>
        <translation>Ausgang </translation>
    </message>
    <message>
        <source>Controller Name</source>
        <translation>Reglername</translation>
    </message>
    <message>
        <source>New controller</source>
        <translation>Neuer Regler</translation>
    </message>
</context>
<context>
    <name>halvo::ACsV</name>
    <message>
        <source>Advanced controllers</source>
        <translation>Erweiterte Regler</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this controller?</source>
        <translation>Möchten Sie diesen Regler wirklich löschen?</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>No controllers yet</source>
        <translation>Noch keine Regler</translation>
    </message>
    <message>
        <source>A controller switches an output by a sensor&apos;s reading, for example a pump by the water level.</source>
        <translation>Ein Regler schaltet einen Ausgang nach dem Messwert eines Sensors, z. B. eine Pumpe nach dem Wasserstand.</translation>
    </message>
    <message>
        <source>Create your first controller</source>
        <translation>Ersten Regler erstellen</translation>
    </message>
</context>
<context>
    <name>halvo::ActionEditorPage</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>halvo::AlertDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>halvo::AppLockSettingsSection</name>
    <message>
        <source>App lock</source>
        <translation>App-Sperre</translation>
    </message>
    <message>
        <source>App lock is available on Android and iOS devices.</source>
        <translation>Die App-Sperre ist auf Android- und iOS-Geräten verfügbar.</translation>
    </message>
</context>
<context>
    <name>halvo::AppUpdateGate</name>
    <message>
        <source>Update now</source>
        <translation>Jetzt aktualisieren</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Später erinnern</translation>
    </message>
    <message>
        <source>This update becomes required after %1.</source>
        <translation>Dieses Update wird nach dem %1 verpflichtend.</translation>
    </message>
    <message>
        <source>Continue for now</source>
        <translation>Vorerst fortfahren</translation>
    </message>
    <message>
        <source>Installed %1 · Latest %2</source>
        <translation>Installiert %1 · Neueste %2</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>Support kontaktieren</translation>
    </message>
</context>
<context>
    <name>halvo::BackendConnectionIcon</name>
    <message>
        <source>Cloud connected</source>
        <translation>Cloud verbunden</translation>
    </message>
    <message>
        <source>Connecting to the cloud</source>
        <translation>Verbindung zur Cloud wird hergestellt</translation>
    </message>
    <message>
        <source>Cloud not connected</source>
        <translation>Cloud nicht verbunden</translation>
    </message>
</context>
<context>
    <name>halvo::CAppBar2</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>halvo::ChannelSheetBase</name>
    <message>
        <source>This field is required</source>
        <translation>Dieses Feld ist erforderlich</translation>
    </message>
    <message>
        <source>Invalid bot token format</source>
        <translation>Ungültiges Bot-Token-Format</translation>
    </message>
    <message>
        <source>Invalid URL format</source>
        <translation>Ungültiges URL-Format</translation>
    </message>
    <message>
        <source>Send Test Notification</source>
        <translation>Testbenachrichtigung senden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Test notification sent</source>
        <translation>Testbenachrichtigung gesendet</translation>
    </message>
</context>
<context>
    <name>halvo::CloudSettingsV</name>
    <message>
        <source>Internet connection is enabled, but the device account could not be checked. You can try again later.</source>
        <translation>Die Internetverbindung ist aktiviert, aber das Gerätekonto konnte nicht geprüft werden. Sie können es später erneut versuchen.</translation>
    </message>
    <message>
        <source>Device account</source>
        <translation>Gerätekonto</translation>
    </message>
    <message>
        <source>Device added to your account</source>
        <translation>Gerät wurde Ihrem Konto hinzugefügt</translation>
    </message>
    <message>
        <source>Internet connection</source>
        <translation>Internetverbindung</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>Device will be restricted to your local network and cannot be accessed via internet</source>
        <translation>Das Gerät ist auf Ihr lokales Netzwerk beschränkt und über das Internet nicht erreichbar</translation>
    </message>
    <message>
        <source>Internet connection is enabled</source>
        <translation>Internetverbindung ist aktiviert</translation>
    </message>
    <message>
        <source>Danger zone</source>
        <translation>Gefahrenbereich</translation>
    </message>
    <message>
        <source>Delete remote access</source>
        <translation>Fernzugriff löschen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Internet connection is enabled, but this device is not registered for account assignment. Please contact support.</source>
        <translation>Die Internetverbindung ist aktiviert, aber dieses Gerät ist nicht für die Kontozuordnung registriert. Bitte wenden Sie sich an den Support.</translation>
    </message>
    <message>
        <source>Add device to your account?</source>
        <translation>Gerät zu Ihrem Konto hinzufügen?</translation>
    </message>
    <message>
        <source>Internet connection is enabled. Would you also like to add this device to your account for remote access and cloud features?</source>
        <translation>Die Internetverbindung ist aktiviert. Möchten Sie dieses Gerät auch Ihrem Konto hinzufügen, für Fernzugriff und Cloud-Funktionen?</translation>
    </message>
    <message>
        <source>Add to my account</source>
        <translation>Zu meinem Konto hinzufügen</translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>Nicht jetzt</translation>
    </message>
    <message>
        <source>Internet connection is enabled, but the device could not be added to your account.</source>
        <translation>Die Internetverbindung ist aktiviert, aber das Gerät konnte Ihrem Konto nicht hinzugefügt werden.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device is shared with your account. The owner&apos;s phone number ends in %1.</source>
        <translation>Die Internetverbindung ist aktiviert. Dieses Gerät ist mit Ihrem Konto geteilt. Die Telefonnummer des Eigentümers endet auf %1.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device is shared with your account and remains owned by another account.</source>
        <translation>Die Internetverbindung ist aktiviert. Dieses Gerät ist mit Ihrem Konto geteilt und gehört weiterhin einem anderen Konto.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device belongs to an account whose phone number ends in %1, so it was not added to your account.</source>
        <translation>Die Internetverbindung ist aktiviert. Dieses Gerät gehört zu einem Konto, dessen Telefonnummer auf %1 endet, daher wurde es Ihrem Konto nicht hinzugefügt.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device belongs to another account, so it was not added to your account.</source>
        <translation>Die Internetverbindung ist aktiviert. Dieses Gerät gehört zu einem anderen Konto, daher wurde es Ihrem Konto nicht hinzugefügt.</translation>
    </message>
</context>
<context>
    <name>halvo::ConfirmationDialog</name>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>halvo::ConnectivitySheet</name>
    <message>
        <source>The cellular modem is not responding.</source>
        <translation>Das Mobilfunkmodem antwortet nicht.</translation>
    </message>
    <message>
        <source>No SIM card is detected.</source>
        <translation>Es wurde keine SIM-Karte erkannt.</translation>
    </message>
    <message>
        <source>The SIM has no network coverage.</source>
        <translation>Die SIM-Karte hat keinen Netzempfang.</translation>
    </message>
    <message>
        <source>The SIM has signal but no data connection — usually credit or APN.</source>
        <translation>Die SIM-Karte hat Empfang, aber keine Datenverbindung – meist wegen Guthaben oder APN.</translation>
    </message>
    <message>
        <source>GPRS is connected, but internet data is failing.</source>
        <translation>GPRS ist verbunden, aber die Internetdaten schlagen fehl.</translation>
    </message>
    <message>
        <source>The device cannot join its saved Wi-Fi network.</source>
        <translation>Das Gerät kann sich nicht mit seinem gespeicherten WLAN verbinden.</translation>
    </message>
    <message>
        <source>No status reported yet</source>
        <translation>Noch kein Status gemeldet</translation>
    </message>
    <message>
        <source>Modem not responding</source>
        <translation>Modem antwortet nicht</translation>
    </message>
    <message>
        <source>No SIM card detected</source>
        <translation>Keine SIM-Karte erkannt</translation>
    </message>
    <message>
        <source>Searching for a network</source>
        <translation>Suche nach einem Netz</translation>
    </message>
    <message>
        <source>Signal %1 · no data connection</source>
        <translation>Signal %1 · keine Datenverbindung</translation>
    </message>
    <message>
        <source>Data connected · %1 · roaming</source>
        <translation>Daten verbunden · %1 · Roaming</translation>
    </message>
    <message>
        <source>Data connected · %1</source>
        <translation>Daten verbunden · %1</translation>
    </message>
    <message>
        <source>Modem</source>
        <translation>Modem</translation>
    </message>
    <message>
        <source>Responding</source>
        <translation>Antwortet</translation>
    </message>
    <message>
        <source>Not responding</source>
        <translation>Antwortet nicht</translation>
    </message>
    <message>
        <source>SIM card</source>
        <translation>SIM-Karte</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Not detected</source>
        <translation>Nicht erkannt</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netz</translation>
    </message>
    <message>
        <source>Registered (roaming)</source>
        <translation>Angemeldet (Roaming)</translation>
    </message>
    <message>
        <source>Registered</source>
        <translation>Angemeldet</translation>
    </message>
    <message>
        <source>No coverage</source>
        <translation>Kein Empfang</translation>
    </message>
    <message>
        <source>Mobile data</source>
        <translation>Mobile Daten</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>nicht verbunden</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Assigned</source>
        <translation>Zugewiesen</translation>
    </message>
    <message>
        <source>Not assigned</source>
        <translation>Nicht zugewiesen</translation>
    </message>
    <message>
        <source>Last reported </source>
        <translation>Zuletzt gemeldet </translation>
    </message>
    <message>
        <source>Cannot reach this device</source>
        <translation>Dieses Gerät ist nicht erreichbar</translation>
    </message>
    <message>
        <source>Last reported: </source>
        <translation>Zuletzt gemeldet: </translation>
    </message>
    <message>
        <source>It is not answering over any connection.</source>
        <translation>Es antwortet über keine Verbindung.</translation>
    </message>
    <message>
        <source>Reachable on this network only</source>
        <translation>Nur in diesem Netz erreichbar</translation>
    </message>
    <message>
        <source>The device is not connected to the internet, so you will not be able to control it once you leave this Wi-Fi.</source>
        <translation>Das Gerät ist nicht mit dem Internet verbunden; sobald Sie dieses WLAN verlassen, können Sie es nicht mehr steuern.</translation>
    </message>
    <message>
        <source>Connected directly</source>
        <translation>Direkt verbunden</translation>
    </message>
    <message>
        <source>Your phone is talking to the device over the local network, which is the fastest path. It is also reachable over the internet.</source>
        <translation>Ihr Telefon spricht über das lokale Netz mit dem Gerät – der schnellste Weg. Es ist auch über das Internet erreichbar.</translation>
    </message>
    <message>
        <source>Connected over the internet</source>
        <translation>Über das Internet verbunden</translation>
    </message>
    <message>
        <source>Commands travel through the cloud. Joining the same Wi-Fi as the device gives a faster, direct connection.</source>
        <translation>Befehle laufen über die Cloud. Im selben WLAN wie das Gerät erhalten Sie eine schnellere, direkte Verbindung.</translation>
    </message>
    <message>
        <source>Connections</source>
        <translation>Verbindungen</translation>
    </message>
    <message>
        <source>Ethernet</source>
        <translation>Ethernet</translation>
    </message>
    <message>
        <source>Wi-Fi access point</source>
        <translation>WLAN-Zugangspunkt</translation>
    </message>
    <message>
        <source>Broadcasting its own setup network</source>
        <translation>Sendet sein eigenes Einrichtungsnetz</translation>
    </message>
    <message>
        <source>Wi‑Fi</source>
        <translation>WLAN</translation>
    </message>
    <message>
        <source>Local connection active; this older firmware may report Wi-Fi incorrectly</source>
        <translation>Lokale Verbindung aktiv; diese ältere Firmware meldet das WLAN möglicherweise falsch</translation>
    </message>
    <message>
        <source>Saved network not joined</source>
        <translation>Gespeichertes Netz nicht verbunden</translation>
    </message>
    <message>
        <source>Cellular</source>
        <translation>Mobilfunk</translation>
    </message>
    <message>
        <source>Reach</source>
        <translation>Erreichbarkeit</translation>
    </message>
    <message>
        <source>This phone to the device</source>
        <translation>Dieses Telefon zum Gerät</translation>
    </message>
    <message>
        <source>No direct connection right now</source>
        <translation>Zurzeit keine direkte Verbindung</translation>
    </message>
    <message>
        <source>Direct, over your local network</source>
        <translation>Direkt, über Ihr lokales Netz</translation>
    </message>
    <message>
        <source>Not known right now</source>
        <translation>Zurzeit unbekannt</translation>
    </message>
    <message>
        <source>Turned off for this device</source>
        <translation>Für dieses Gerät ausgeschaltet</translation>
    </message>
    <message>
        <source>The device to the internet</source>
        <translation>Das Gerät zum Internet</translation>
    </message>
    <message>
        <source>Not connected — no access from outside this network</source>
        <translation>Nicht verbunden – kein Zugriff von außerhalb dieses Netzes</translation>
    </message>
    <message>
        <source>Connected — reachable from anywhere</source>
        <translation>Verbunden – von überall erreichbar</translation>
    </message>
    <message>
        <source>Cellular detail</source>
        <translation>Mobilfunk im Detail</translation>
    </message>
    <message>
        <source>Things to check</source>
        <translation>Was Sie prüfen können</translation>
    </message>
    <message>
        <source>Make sure the device is powered on.</source>
        <translation>Stellen Sie sicher, dass das Gerät eingeschaltet ist.</translation>
    </message>
    <message>
        <source>Check the device’s Wi‑Fi or Ethernet connection.</source>
        <translation>Prüfen Sie die WLAN- oder Ethernet-Verbindung des Geräts.</translation>
    </message>
    <message>
        <source>Verify your phone has an active internet connection.</source>
        <translation>Prüfen Sie, ob Ihr Telefon eine aktive Internetverbindung hat.</translation>
    </message>
    <message>
        <source>For direct control, connect your phone to the same Wi‑Fi network as the device.</source>
        <translation>Für die direkte Steuerung verbinden Sie Ihr Telefon mit demselben WLAN wie das Gerät.</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Connected · %1% (%2)</source>
        <translation>Verbunden · %1 % (%2)</translation>
    </message>
</context>
<context>
    <name>halvo::DeleteAccountDialog</name>
    <message>
        <source>Delete Account</source>
        <translation>Konto löschen</translation>
    </message>
    <message>
        <source>Deleting your account will:</source>
        <translation>Das Löschen Ihres Kontos wird:</translation>
    </message>
    <message>
        <source>• Remove your access from all devices</source>
        <translation>• Ihren Zugriff auf alle Geräte entfernen</translation>
    </message>
    <message>
        <source>• Delete all your telemetry data</source>
        <translation>• alle Ihre Telemetriedaten löschen</translation>
    </message>
    <message>
        <source>Your account will be permanently deleted after 30 days. You can recover your account by logging in again, but you&apos;ll need to re-add your devices.</source>
        <translation>Ihr Konto wird nach 30 Tagen endgültig gelöscht. Sie können es durch erneutes Anmelden wiederherstellen, müssen Ihre Geräte dann aber erneut hinzufügen.</translation>
    </message>
    <message>
        <source>To confirm deletion, please enter your phone number:</source>
        <translation>Geben Sie zur Bestätigung Ihre Telefonnummer ein:</translation>
    </message>
    <message>
        <source>Your phone number</source>
        <translation>Ihre Telefonnummer</translation>
    </message>
    <message>
        <source>Phone number does not match</source>
        <translation>Telefonnummer stimmt nicht überein</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>halvo::DeviceCard</name>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Timed Command</source>
        <translation>Zeitgesteuerter Befehl</translation>
    </message>
    <message>
        <source>Output Settings</source>
        <translation>Ausgangseinstellungen</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>halvo::DeviceLinkStatus</name>
    <message>
        <source>Unreachable</source>
        <translation>Nicht erreichbar</translation>
    </message>
    <message>
        <source>Local connection</source>
        <translation>Lokale Verbindung</translation>
    </message>
</context>
<context>
    <name>halvo::DeviceSettingsV</name>
    <message>
        <source>Module settings</source>
        <translation>Moduleinstellungen</translation>
    </message>
    <message>
        <source>Module name</source>
        <translation>Modulname</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Used to identify this module in the app.</source>
        <translation>Dient dazu, dieses Modul in der App zu erkennen.</translation>
    </message>
</context>
<context>
    <name>halvo::DevicesV</name>
    <message>
        <source>Scan</source>
        <translation>Scannen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>No hidden devices.</source>
        <translation>Keine ausgeblendeten Geräte.</translation>
    </message>
    <message>
        <source>%1m</source>
        <translation>%1m</translation>
    </message>
    <message>
        <source>%1h</source>
        <translation>%1h</translation>
    </message>
    <message>
        <source>%1d</source>
        <translation>%1T</translation>
    </message>
    <message>
        <source>now</source>
        <translation>jetzt</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>Ausgeblendet</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Remove?</source>
        <translation>Entfernen?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Failed: </source>
        <translation>Fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Add by IP</source>
        <translation>Per IP hinzufügen</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Erfolgreich</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>My IP: </source>
        <translation>Meine IP: </translation>
    </message>
    <message>
        <source>Auto-scan ON</source>
        <translation>Auto-Scan AN</translation>
    </message>
    <message>
        <source>Auto-scan OFF</source>
        <translation>Auto-Scan AUS</translation>
    </message>
    <message>
        <source>Auto-scan disabled. Add devices manually by IP.</source>
        <translation>Auto-Scan ist aus. Geräte manuell per IP hinzufügen.</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>My devices</source>
        <translation>Meine Geräte</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>Phone and device are connected to the same Wi-Fi network.</source>
        <translation>Telefon und Gerät sind mit demselben WLAN verbunden.</translation>
    </message>
    <message>
        <source>No devices found.</source>
        <translation>Keine Geräte gefunden.</translation>
    </message>
    <message>
        <source>No new devices found yet.</source>
        <translation>Noch keine neuen Geräte gefunden.</translation>
    </message>
</context>
<context>
    <name>halvo::DirectRuleEditorSheet</name>
    <message>
        <source>Add phone numbers that are allowed to call the device.</source>
        <translation>Fügen Sie Telefonnummern hinzu, die das Gerät anrufen dürfen.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>halvo::DrawerV</name>
    <message>
        <source>Theme</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>Support kontaktieren</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Datenschutz</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Delete Account</source>
        <translation>Konto löschen</translation>
    </message>
    <message>
        <source>VELTO</source>
        <translation>VELTO</translation>
    </message>
    <message>
        <source>App version</source>
        <translation>App-Version</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Sign out from this account?</source>
        <translation>Von diesem Konto abmelden?</translation>
    </message>
    <message>
        <source>Your account has been successfully deleted</source>
        <translation>Ihr Konto wurde gelöscht</translation>
    </message>
    <message>
        <source>Failed to delete account. Please try again.</source>
        <translation>Das Konto konnte nicht gelöscht werden. Bitte versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>halvo::DurationSheet</name>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Zero</source>
        <translation>Null</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>halvo::EditIconDialog</name>
    <message>
        <source>Edit Card</source>
        <translation>Karte bearbeiten</translation>
    </message>
    <message>
        <source>Custom Name</source>
        <translation>Eigener Name</translation>
    </message>
    <message>
        <source>Enter name</source>
        <translation>Namen eingeben</translation>
    </message>
    <message>
        <source>Select Icon</source>
        <translation>Symbol wählen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>halvo::EditorPageBase</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>No answer in time. Your changes are kept; try again.</source>
        <translation>Keine rechtzeitige Antwort. Ihre Änderungen bleiben erhalten; versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Saving failed</source>
        <translation>Speichern fehlgeschlagen</translation>
    </message>
    <message>
        <source>Discard your changes?</source>
        <translation>Ihre Änderungen verwerfen?</translation>
    </message>
</context>
<context>
    <name>halvo::EventsV</name>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Entity</source>
        <translation>Objekt</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Ereignisse</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>Keine Daten</translation>
    </message>
</context>
<context>
    <name>halvo::GroupEditV</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Group name</source>
        <translation>Gruppenname</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>Select item</source>
        <translation>Element wählen</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>Ausgang wählen</translation>
    </message>
    <message>
        <source>Select input</source>
        <translation>Eingang wählen</translation>
    </message>
    <message>
        <source>Select sensor</source>
        <translation>Sensor wählen</translation>
    </message>
    <message>
        <source>Group name cannot be empty</source>
        <translation>Der Gruppenname darf nicht leer sein</translation>
    </message>
</context>
<context>
    <name>halvo::GroupsV</name>
    <message>
        <source>The module sent more groups than it can hold, or some numbered out of range; those are not shown</source>
        <translation>Das Modul hat mehr Gruppen gesendet, als es fassen kann, oder einige mit Nummern außerhalb des Bereichs; diese werden nicht angezeigt</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Gruppen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>No groups yet</source>
        <translation>Noch keine Gruppen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>All group numbers from 1 to 100 are in use. Delete a group to add another.</source>
        <translation>Alle Gruppennummern von 1 bis 100 sind belegt. Löschen Sie eine Gruppe, um eine weitere anzulegen.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete group %1?</source>
        <translation>Möchten Sie die Gruppe %1 wirklich löschen?</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
</context>
<context>
    <name>halvo::HomeDeviceRecoveryNotice</name>
    <message>
        <source>One saved device needs attention</source>
        <translation>Ein gespeichertes Gerät braucht Aufmerksamkeit</translation>
    </message>
    <message>
        <source>%1 saved devices need attention</source>
        <translation>%1 gespeicherte Geräte brauchen Aufmerksamkeit</translation>
    </message>
    <message>
        <source>Review unavailable entries in Devices.</source>
        <translation>Prüfen Sie nicht verfügbare Einträge unter Geräte.</translation>
    </message>
</context>
<context>
    <name>halvo::HomeLocationAssignmentSheet</name>
    <message>
        <source>Assign locations</source>
        <translation>Assign locations</translation>
    </message>
    <message>
        <source>Add location</source>
        <translation>Add location</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>No locations yet</source>
        <translation>No locations yet</translation>
    </message>
    <message>
        <source>Create location</source>
        <translation>Create location</translation>
    </message>
    <message>
        <source>Location name</source>
        <translation>Location name</translation>
    </message>
    <message>
        <source>Rename location</source>
        <translation>Rename location</translation>
    </message>
</context>
<context>
    <name>halvo::HomeLocationManualOrderV</name>
    <message>
        <source>Manual order</source>
        <translation>Manual order</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>No modules in this location</source>
        <translation>No modules in this location</translation>
    </message>
</context>
<context>
    <name>halvo::HomeLocationModulesSheet</name>
    <message>
        <source>Assign modules</source>
        <translation>Assign modules</translation>
    </message>
    <message>
        <source>No modules available</source>
        <translation>No modules available</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>halvo::HomeLocationsV</name>
    <message>
        <source>Delete location?</source>
        <translation>Delete location?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>This removes &quot;%1&quot; from your locations. Modules are not deleted.</source>
        <translation>This removes &quot;%1&quot; from your locations. Modules are not deleted.</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>Locations</translation>
    </message>
    <message>
        <source>Add location</source>
        <translation>Add location</translation>
    </message>
    <message>
        <source>No modules</source>
        <translation>No modules</translation>
    </message>
    <message>
        <source>1 module</source>
        <translation>1 module</translation>
    </message>
    <message>
        <source>%1 modules</source>
        <translation>%1 modules</translation>
    </message>
    <message>
        <source>No locations yet</source>
        <translation>No locations yet</translation>
    </message>
    <message>
        <source>Group modules by home, workplace, customer, or any location. This is optional and works offline.</source>
        <translation>Group modules by home, workplace, customer, or any location. This is optional and works offline.</translation>
    </message>
    <message>
        <source>Create location</source>
        <translation>Create location</translation>
    </message>
    <message>
        <source>Rename location</source>
        <translation>Rename location</translation>
    </message>
    <message>
        <source>Assign modules</source>
        <translation>Assign modules</translation>
    </message>
</context>
<context>
    <name>halvo::HomeView</name>
    <message>
        <source>VELTO</source>
        <translation>VELTO</translation>
    </message>
</context>
<context>
    <name>halvo::IFTTDetailsV</name>
    <message>
        <source>If-Then Details</source>
        <translation>Wenn-Dann-Details</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>If-Then name cannot be empty</source>
        <translation>Der Name der Wenn-Dann-Regel darf nicht leer sein</translation>
    </message>
    <message>
        <source>Change If-Then name</source>
        <translation>Namen der Wenn-Dann-Regel ändern</translation>
    </message>
    <message>
        <source>If</source>
        <translation>Wenn</translation>
    </message>
    <message>
        <source>(any of these happen)</source>
        <translation>(eines davon tritt ein)</translation>
    </message>
    <message>
        <source>No conditions yet - add one to start.</source>
        <translation>Noch keine Bedingungen - fügen Sie eine hinzu, um zu beginnen.</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>ODER</translation>
    </message>
    <message>
        <source>Add another condition</source>
        <translation>Weitere Bedingung hinzufügen</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>Dann</translation>
    </message>
    <message>
        <source>(all these actions done)</source>
        <translation>(alle diese Aktionen werden ausgeführt)</translation>
    </message>
    <message>
        <source>No actions yet - add one to define what happens.</source>
        <translation>Noch keine Aktionen - fügen Sie eine hinzu, um festzulegen, was passiert.</translation>
    </message>
    <message>
        <source>Add another action</source>
        <translation>Weitere Aktion hinzufügen</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Erweiterte Einstellungen</translation>
    </message>
    <message>
        <source>Repeat actions while If stays true</source>
        <translation>Aktionen wiederholen, solange Wenn zutrifft</translation>
    </message>
    <message>
        <source>Runs Then actions again at this interval only while the If conditions remain true.</source>
        <translation>Führt die Dann-Aktionen in diesem Abstand erneut aus, nur solange die Wenn-Bedingungen zutreffen.</translation>
    </message>
    <message>
        <source>and</source>
        <translation>und</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this condition?</source>
        <translation>Möchten Sie diese Bedingung wirklich löschen?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this action?</source>
        <translation>Möchten Sie diese Aktion wirklich löschen?</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Verzögerung</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>Befehl an das Sicherheitssystem</translation>
    </message>
    <message>
        <source>Schedule </source>
        <translation>Zeitplan </translation>
    </message>
    <message>
        <source>Scenario </source>
        <translation>Szenario </translation>
    </message>
    <message>
        <source>Select Schedule</source>
        <translation>Zeitplan wählen</translation>
    </message>
    <message>
        <source>Select Scenario</source>
        <translation>Szenario wählen</translation>
    </message>
    <message>
        <source>Nothing available.</source>
        <translation>Nichts verfügbar.</translation>
    </message>
    <message>
        <source>Select IR code</source>
        <translation>Select IR code</translation>
    </message>
    <message>
        <source>No IR codes stored. Learn codes from IR remotes first.</source>
        <translation>No IR codes stored. Learn codes from IR remotes first.</translation>
    </message>
    <message>
        <source>The module is gone</source>
        <translation>Das Modul ist nicht mehr da</translation>
    </message>
</context>
<context>
    <name>halvo::IFTTHomeV</name>
    <message>
        <source>The module sent more rules than it can hold, or some numbered out of range; those are not shown</source>
        <translation>Das Modul hat mehr Regeln gesendet, als es fassen kann, oder einige mit Nummern außerhalb des Bereichs; diese werden nicht angezeigt</translation>
    </message>
    <message>
        <source>If-Then Rules</source>
        <translation>Wenn-Dann-Regeln</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>No automations yet</source>
        <translation>Noch keine Automationen</translation>
    </message>
    <message>
        <source>Create rules that run when something happens, for example turn on a light when motion is detected.</source>
        <translation>Erstellen Sie Regeln, die ausgeführt werden, wenn etwas passiert, z. B. ein Licht einschalten, wenn eine Bewegung erkannt wird.</translation>
    </message>
    <message>
        <source>Create your first automation</source>
        <translation>Erste Automation erstellen</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Maximum 12 automations can be created</source>
        <translation>Es können höchstens 12 Automationen erstellt werden</translation>
    </message>
    <message>
        <source>Run this automation now?</source>
        <translation>Diese Automation jetzt ausführen?</translation>
    </message>
    <message>
        <source>Executed</source>
        <translation>Ausgeführt</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this If-Then?</source>
        <translation>Möchten Sie diese Wenn-Dann-Regel wirklich löschen?</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenCallV</name>
    <message>
        <source>Make a call</source>
        <translation>Anrufen</translation>
    </message>
    <message>
        <source>Will call</source>
        <translation>Ruft an</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Call mode</source>
        <translation>Anrufart</translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation>Verbunden bleiben</translation>
    </message>
    <message>
        <source>The device keeps the line open until you hang up. Use it when you want to listen in or talk back.</source>
        <translation>Das Gerät hält die Leitung offen, bis Sie auflegen. Nutzen Sie dies, um mitzuhören oder zu antworten.</translation>
    </message>
    <message>
        <source>Missed call alert</source>
        <translation>Hinweis per verpasstem Anruf</translation>
    </message>
    <message>
        <source>The device rings for the chosen duration, then hangs up.</source>
        <translation>Das Gerät klingelt für die gewählte Dauer und legt dann auf.</translation>
    </message>
    <message>
        <source>Ring duration (seconds)</source>
        <translation>Klingeldauer (Sekunden)</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>for %1 seconds</source>
        <translation>für %1 Sekunden</translation>
    </message>
    <message>
        <source>Chosen</source>
        <translation>Ausgewählt</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>Bitte geben Sie Ihre Telefonnummer ein</translation>
    </message>
    <message>
        <source>Enter a number</source>
        <translation>Geben Sie eine Zahl ein</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenNotifyV</name>
    <message>
        <source>Then Message</source>
        <translation>Dann Nachricht</translation>
    </message>
    <message>
        <source>Will push notification</source>
        <translation>Sendet eine Push-Benachrichtigung</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Auto message</source>
        <translation>Automatische Nachricht</translation>
    </message>
    <message>
        <source>Device generates the message based on the trigger</source>
        <translation>Das Gerät erstellt die Nachricht anhand des Auslösers</translation>
    </message>
    <message>
        <source>Type the notification message...</source>
        <translation>Benachrichtigungstext eingeben...</translation>
    </message>
    <message>
        <source>Please fill in the required fields</source>
        <translation>Bitte füllen Sie die Pflichtfelder aus</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenSelectTypeV</name>
    <message>
        <source>What to do</source>
        <translation>Was tun</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>Change output status</source>
        <translation>Ausgangsstatus ändern</translation>
    </message>
    <message>
        <source>Turn an output on/off, optionally for a duration.</source>
        <translation>Einen Ausgang ein-/ausschalten, optional für eine Dauer.</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>Befehl an das Sicherheitssystem</translation>
    </message>
    <message>
        <source>Arm, disarm, or change security mode.</source>
        <translation>Scharf-, unscharf schalten oder den Sicherheitsmodus ändern.</translation>
    </message>
    <message>
        <source>Automations</source>
        <translation>Automationen</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Verzögerung</translation>
    </message>
    <message>
        <source>Wait before running</source>
        <translation>Vor dem Ausführen warten</translation>
    </message>
    <message>
        <source>Run schedule</source>
        <translation>Zeitplan ausführen</translation>
    </message>
    <message>
        <source>Trigger a schedule from this device.</source>
        <translation>Einen Zeitplan dieses Geräts auslösen.</translation>
    </message>
    <message>
        <source>Run scenario</source>
        <translation>Szenario ausführen</translation>
    </message>
    <message>
        <source>Run a scenario configured on this device.</source>
        <translation>Ein auf diesem Gerät eingerichtetes Szenario ausführen.</translation>
    </message>
    <message>
        <source>Send IR code</source>
        <translation>IR-Code senden</translation>
    </message>
    <message>
        <source>Replay a stored IR remote code.</source>
        <translation>Einen gespeicherten IR-Fernbedienungscode wiedergeben.</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Send notification</source>
        <translation>Benachrichtigung senden</translation>
    </message>
    <message>
        <source>Push a notification to your phone.</source>
        <translation>Eine Benachrichtigung an Ihr Telefon senden.</translation>
    </message>
    <message>
        <source>Send SMS</source>
        <translation>SMS senden</translation>
    </message>
    <message>
        <source>Send a text message via the device SIM.</source>
        <translation>Eine SMS über die SIM des Geräts senden.</translation>
    </message>
    <message>
        <source>Make a call</source>
        <translation>Anrufen</translation>
    </message>
    <message>
        <source>Place a phone call via the device SIM.</source>
        <translation>Einen Anruf über die SIM des Geräts tätigen.</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenSmsV</name>
    <message>
        <source>Send SMS</source>
        <translation>SMS senden</translation>
    </message>
    <message>
        <source>Will SMS to</source>
        <translation>Sendet eine SMS an</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Auto message</source>
        <translation>Automatische Nachricht</translation>
    </message>
    <message>
        <source>Device generates the message based on the trigger</source>
        <translation>Das Gerät erstellt die Nachricht anhand des Auslösers</translation>
    </message>
    <message>
        <source>Type the SMS message...</source>
        <translation>SMS-Text eingeben...</translation>
    </message>
    <message>
        <source>Unicode</source>
        <translation>Unicode</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>Bitte geben Sie Ihre Telefonnummer ein</translation>
    </message>
    <message>
        <source>Please fill in the required fields</source>
        <translation>Bitte füllen Sie die Pflichtfelder aus</translation>
    </message>
    <message>
        <source>Message is too long for one SMS (%1 max).</source>
        <translation>Die Nachricht ist zu lang für eine SMS (max. %1).</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenSwitchV</name>
    <message>
        <source>Set Output</source>
        <translation>Ausgang festlegen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Output </source>
        <translation>Ausgang </translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>Toggle output %1</source>
        <translation>Ausgang %1 umschalten</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>for %1 seconds</source>
        <translation>für %1 Sekunden</translation>
    </message>
    <message>
        <source>after %1 seconds delay</source>
        <translation>nach %1 Sekunden Verzögerung</translation>
    </message>
    <message>
        <source>When triggered</source>
        <translation>Beim Auslösen</translation>
    </message>
    <message>
        <source>No outputs available on this device.</source>
        <translation>Auf diesem Gerät sind keine Ausgänge verfügbar.</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>Umschalten</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Zeitsteuerung</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Run for</source>
        <translation>Laufzeit</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Verzögerung</translation>
    </message>
    <message>
        <source>Wait before running</source>
        <translation>Vor dem Ausführen warten</translation>
    </message>
    <message>
        <source>Select an output</source>
        <translation>Wählen Sie einen Ausgang</translation>
    </message>
    <message>
        <source>Select an action</source>
        <translation>Wählen Sie eine Aktion</translation>
    </message>
</context>
<context>
    <name>halvo::IFT_ifV</name>
    <message>
        <source>If Conditions</source>
        <translation>Wenn-Bedingungen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Enable any conditions below. They will all be combined with AND.</source>
        <translation>Aktivieren Sie beliebige Bedingungen unten. Sie werden alle mit UND verknüpft.</translation>
    </message>
    <message>
        <source>Input Status</source>
        <translation>Eingangsstatus</translation>
    </message>
    <message>
        <source>Input </source>
        <translation>Eingang </translation>
    </message>
    <message>
        <source>Output Status</source>
        <translation>Ausgangsstatus</translation>
    </message>
    <message>
        <source>Output </source>
        <translation>Ausgang </translation>
    </message>
    <message>
        <source>for at least</source>
        <translation>für mindestens</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Sensor </source>
        <translation>Sensor </translation>
    </message>
    <message>
        <source>greater than</source>
        <translation>größer als</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>kleiner als</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>getrennt</translation>
    </message>
    <message>
        <source>When internet is %1</source>
        <translation>Wenn Internet %1 ist</translation>
    </message>
    <message>
        <source>Internet Status</source>
        <translation>Internetstatus</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>Restrict by clock and days</source>
        <translation>Nach Uhrzeit und Tagen einschränken</translation>
    </message>
    <message>
        <source>daily</source>
        <translation>täglich</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 Tag</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 Tage</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>Umgekehrt</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>Startzeit</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>Endzeit</translation>
    </message>
    <message>
        <source>Days of Week</source>
        <translation>Days of Week</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>Invert (outside range)</source>
        <translation>Invert (outside range)</translation>
    </message>
    <message>
        <source>Time Range</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>Security mode</source>
        <translation>Sicherheitsmodus</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>Alarm Status</source>
        <translation>Alarmstatus</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Trigger when arm or alarm state matches</source>
        <translation>Auslösen, wenn Scharf- oder Alarmzustand übereinstimmt</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>RF Code</source>
        <translation>RF Code</translation>
    </message>
    <message>
        <source>RF Remote</source>
        <translation>RF Remote</translation>
    </message>
    <message>
        <source>Trigger when an RF code is received</source>
        <translation>Auslösen, wenn ein RF-Code empfangen wird</translation>
    </message>
    <message>
        <source>Select IR code</source>
        <translation>Select IR code</translation>
    </message>
    <message>
        <source>No IR codes stored. Learn codes from IR remotes first.</source>
        <translation>No IR codes stored. Learn codes from IR remotes first.</translation>
    </message>
    <message>
        <source>IR Remote</source>
        <translation>IR Remote</translation>
    </message>
    <message>
        <source>Trigger when an IR code is received</source>
        <translation>Trigger when an IR code is received</translation>
    </message>
    <message>
        <source>Local connection required</source>
        <translation>Lokale Verbindung erforderlich</translation>
    </message>
    <message>
        <source>Pick a state for each enabled condition.</source>
        <translation>Wählen Sie für jede aktive Bedingung einen Zustand.</translation>
    </message>
    <message>
        <source>Enter a number for each sensor threshold.</source>
        <translation>Geben Sie für jeden Sensorschwellwert eine Zahl ein.</translation>
    </message>
    <message>
        <source>Time range needs at least one day selected.</source>
        <translation>Für den Zeitraum muss mindestens ein Tag gewählt sein.</translation>
    </message>
    <message>
        <source>Pick a security mode.</source>
        <translation>Wählen Sie einen Sicherheitsmodus.</translation>
    </message>
    <message>
        <source>Pick an alarm status.</source>
        <translation>Wählen Sie einen Alarmstatus.</translation>
    </message>
    <message>
        <source>Pick an RF sensor or remote.</source>
        <translation>Wählen Sie einen RF-Sensor oder eine Fernbedienung.</translation>
    </message>
</context>
<context>
    <name>halvo::IRRemotesV</name>
    <message>
        <source>IR remotes</source>
        <translation>IR remotes</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Learn IR code</source>
        <translation>Learn IR code</translation>
    </message>
    <message>
        <source>IR receiver is not configured on this module.</source>
        <translation>IR receiver is not configured on this module.</translation>
    </message>
    <message>
        <source>IR code learned</source>
        <translation>IR code learned</translation>
    </message>
    <message>
        <source>IR transmitter is not configured on this module.</source>
        <translation>IR transmitter is not configured on this module.</translation>
    </message>
    <message>
        <source>IR code sent</source>
        <translation>IR-Code gesendet</translation>
    </message>
    <message>
        <source>Save last IR code</source>
        <translation>Save last IR code</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete IR code?</source>
        <translation>Delete IR code?</translation>
    </message>
    <message>
        <source>IR code deleted</source>
        <translation>IR code deleted</translation>
    </message>
    <message>
        <source>Waiting for an IR code...</source>
        <translation>Waiting for an IR code...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Last received IR code</source>
        <translation>Last received IR code</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>No IR codes stored. Learn codes from IR remotes first.</source>
        <translation>No IR codes stored. Learn codes from IR remotes first.</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>Geräteinfo</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>The module sent more codes than it can hold; the first %1 are shown</source>
        <translation>Das Modul hat mehr Codes gesendet, als es speichern kann; die ersten %1 werden angezeigt</translation>
    </message>
</context>
<context>
    <name>halvo::IpAddressDialog</name>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>halvo::LanguageInitV</name>
    <message>
        <source>Welcome!</source>
        <translation>Willkommen!</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>halvo::LegacySensorCard</name>
    <message>
        <source>Reservoir sensor</source>
        <translation>Tanksensor</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Abstand</translation>
    </message>
</context>
<context>
    <name>halvo::ListPageBase</name>
    <message>
        <source>Nothing here yet</source>
        <translation>Noch nichts vorhanden</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete “%1”?</source>
        <translation>„%1“ löschen?</translation>
    </message>
    <message>
        <source>That did not work</source>
        <translation>Das hat nicht geklappt</translation>
    </message>
</context>
<context>
    <name>halvo::LocationEmptyState</name>
    <message>
        <source>No modules in this location</source>
        <translation>No modules in this location</translation>
    </message>
</context>
<context>
    <name>halvo::LoginGetPhoneV</name>
    <message>
        <source>Entering Demo Mode...</source>
        <translation>Demomodus wird gestartet...</translation>
    </message>
    <message>
        <source>Requesting login code</source>
        <translation>Anmeldecode wird angefordert</translation>
    </message>
    <message>
        <source>Entering Offline Mode...</source>
        <translation>Offlinemodus wird gestartet...</translation>
    </message>
    <message>
        <source>Phone Login</source>
        <translation>Anmeldung per Telefon</translation>
    </message>
    <message>
        <source>Welcome!</source>
        <translation>Willkommen!</translation>
    </message>
    <message>
        <source>Enter your phone number to sign in to the application.</source>
        <translation>Geben Sie Ihre Telefonnummer ein, um sich anzumelden.</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>By continuing, you agree to our </source>
        <translation>Mit dem Fortfahren akzeptieren Sie unsere </translation>
    </message>
    <message>
        <source>Terms</source>
        <translation>Nutzungsbedingungen</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>ODER</translation>
    </message>
    <message>
        <source>Use Offline Mode</source>
        <translation>Offlinemodus verwenden</translation>
    </message>
    <message>
        <source>Control devices on your local network without internet</source>
        <translation>Geräte im lokalen Netzwerk ohne Internet steuern</translation>
    </message>
    <message>
        <source>Sign-in by phone is not available: the phone number rules could not be loaded. Offline mode still works.</source>
        <translation>Die Anmeldung per Telefon ist nicht verfügbar: Die Regeln für Telefonnummern konnten nicht geladen werden. Der Offlinemodus funktioniert weiterhin.</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>Bitte geben Sie Ihre Telefonnummer ein</translation>
    </message>
    <message>
        <source>Invalid phone number</source>
        <translation>Ungültige Telefonnummer</translation>
    </message>
</context>
<context>
    <name>halvo::MessagePreview</name>
    <message>
        <source>Device generates the message based on the trigger</source>
        <translation>Das Gerät erstellt die Nachricht anhand des Auslösers</translation>
    </message>
    <message>
        <source>(no message)</source>
        <translation>(keine Nachricht)</translation>
    </message>
</context>
<context>
    <name>halvo::ModbusSettingsV</name>
    <message>
        <source>Success</source>
        <translation>Erfolgreich</translation>
    </message>
    <message>
        <source>Modbus settings</source>
        <translation>Modbus-Einstellungen</translation>
    </message>
    <message>
        <source>Modbus slave (server) settings</source>
        <translation>Einstellungen des Modbus-Slaves (Server)</translation>
    </message>
    <message>
        <source>Slave ID</source>
        <translation>Slave-ID</translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation>Baudrate</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDetailsV</name>
    <message>
        <source>Module</source>
        <translation>Modul</translation>
    </message>
    <message>
        <source>Please enter reservoir specifications</source>
        <translation>Bitte Tankdaten eingeben</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Luftfeuchtigkeit</translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>Zeitpläne</translation>
    </message>
    <message>
        <source>If-Then</source>
        <translation>Wenn-Dann</translation>
    </message>
    <message>
        <source>Update device software</source>
        <translation>Gerätesoftware aktualisieren</translation>
    </message>
    <message>
        <source>To update, you must be connected to the device local Wi‑Fi network.</source>
        <translation>Zum Aktualisieren müssen Sie mit dem lokalen WLAN des Geräts verbunden sein.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>Allgemeine Einstellungen</translation>
    </message>
    <message>
        <source>Network settings</source>
        <translation>Netzwerkeinstellungen</translation>
    </message>
    <message>
        <source>Internet connection</source>
        <translation>Internetverbindung</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>Uhrzeit einstellen</translation>
    </message>
    <message>
        <source>Security settings</source>
        <translation>Sicherheitseinstellungen</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>Freigabe</translation>
    </message>
    <message>
        <source>Modbus server</source>
        <translation>Modbus-Server</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>Geräteinfo</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>Um diese Einstellung zu ändern, verbinden Sie sich mit dem lokalen WLAN des Geräts</translation>
    </message>
    <message>
        <source>This device is not connected to the internet. First go to Internet Connection settings.</source>
        <translation>Dieses Gerät ist nicht mit dem Internet verbunden. Öffnen Sie zuerst die Einstellungen der Internetverbindung.</translation>
    </message>
    <message>
        <source>Set device time using phone time?</source>
        <translation>Gerätezeit nach der Zeit dieses Computers stellen?</translation>
    </message>
    <message>
        <source>Device time set</source>
        <translation>Gerätezeit eingestellt</translation>
    </message>
    <message>
        <source>Failed to set time</source>
        <translation>Uhrzeit konnte nicht eingestellt werden</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDetailsV2</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>If-Then</source>
        <translation>Wenn-Dann</translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>Zeitpläne</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>Szenen</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>No group</source>
        <translation>Keine Gruppe</translation>
    </message>
    <message>
        <source>All groups</source>
        <translation>Alle Gruppen</translation>
    </message>
    <message>
        <source>Manage groups</source>
        <translation>Gruppen verwalten</translation>
    </message>
    <message>
        <source>The module sent more scenes than it can hold, or some numbered out of range; those are not shown</source>
        <translation>Das Modul hat mehr Szenen gesendet, als es fassen kann, oder einige mit Nummern außerhalb des Bereichs; diese werden nicht angezeigt</translation>
    </message>
    <message>
        <source>The module sent more groups than it can hold, or some numbered out of range; those are not shown</source>
        <translation>Das Modul hat mehr Gruppen gesendet, als es fassen kann, oder einige mit Nummern außerhalb des Bereichs; diese werden nicht angezeigt</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDinsEV</name>
    <message>
        <source>Input Settings</source>
        <translation>Eingangseinstellungen</translation>
    </message>
    <message>
        <source>Input name</source>
        <translation>Name des Eingangs</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Input %1 type</source>
        <translation>Typ von Eingang %1</translation>
    </message>
    <message>
        <source>Please select input type</source>
        <translation>Bitte Eingangstyp wählen</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>Ausgang wählen</translation>
    </message>
    <message>
        <source>No outputs added yet</source>
        <translation>Noch keine Ausgänge hinzugefügt</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDinsV</name>
    <message>
        <source>Inputs</source>
        <translation>Eingänge</translation>
    </message>
    <message>
        <source>No inputs available</source>
        <translation>Keine Eingänge vorhanden</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDoutsEV</name>
    <message>
        <source>Output Settings</source>
        <translation>Ausgangseinstellungen</translation>
    </message>
    <message>
        <source>Output name</source>
        <translation>Name des Ausgangs</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Startup state</source>
        <translation>Zustand beim Start</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>Invertiert</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleInfoV</name>
    <message>
        <source>Device info</source>
        <translation>Geräteinfo</translation>
    </message>
    <message>
        <source>%1 copied</source>
        <translation>%1 kopiert</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>The report could not be saved.</source>
        <translation>Der Bericht konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Report saved</source>
        <translation>Bericht gespeichert</translation>
    </message>
    <message>
        <source>Copy report</source>
        <translation>Bericht kopieren</translation>
    </message>
    <message>
        <source>Save report as text file</source>
        <translation>Bericht als Textdatei speichern</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Bericht speichern</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>Firmware-Version</translation>
    </message>
    <message>
        <source>Hardware version</source>
        <translation>Hardware-Version</translation>
    </message>
    <message>
        <source>Uptime</source>
        <translation>Betriebszeit</translation>
    </message>
    <message>
        <source>Device time</source>
        <translation>Gerätezeit</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleNetworkSettingsV</name>
    <message>
        <source>Field cannot be empty</source>
        <translation>Feld darf nicht leer sein</translation>
    </message>
    <message>
        <source>Password must be at least 8 characters</source>
        <translation>Das Passwort muss mindestens 8 Zeichen lang sein</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Passwort verbergen</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Passwort anzeigen</translation>
    </message>
    <message>
        <source>Network Name</source>
        <translation>Netzwerkname</translation>
    </message>
    <message>
        <source>WiFi Name</source>
        <translation>WLAN-Name</translation>
    </message>
    <message>
        <source>Choose a name for your network</source>
        <translation>Wählen Sie einen Namen für Ihr Netzwerk</translation>
    </message>
    <message>
        <source>e.g. MyHomeWiFi</source>
        <translation>z. B. MyHomeWiFi</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>No password is required for this network</source>
        <translation>Für dieses Netzwerk ist kein Passwort nötig</translation>
    </message>
    <message>
        <source>Choose a strong password (min 8 chars)</source>
        <translation>Wählen Sie ein sicheres Passwort (mind. 8 Zeichen)</translation>
    </message>
    <message>
        <source>Enter the WiFi password</source>
        <translation>WLAN-Passwort eingeben</translation>
    </message>
    <message>
        <source>The Device will create a Wi‑Fi network named &apos;</source>
        <translation>Das Gerät erstellt ein WLAN namens „</translation>
    </message>
    <message>
        <source>your device</source>
        <translation>Ihr Gerät</translation>
    </message>
    <message>
        <source>&apos;. Connect your phone to this network to access the device.</source>
        <translation>“. Verbinden Sie Ihr Telefon mit diesem Netzwerk, um auf das Gerät zuzugreifen.</translation>
    </message>
    <message>
        <source>Device will join &apos;</source>
        <translation>Das Gerät verbindet sich mit dem Netzwerk „</translation>
    </message>
    <message>
        <source>selected network</source>
        <translation>ausgewähltes Netzwerk</translation>
    </message>
    <message>
        <source>&apos; network and be accessible through your router.</source>
        <translation>“ und ist über Ihren Router erreichbar.</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Erweiterte Einstellungen</translation>
    </message>
    <message>
        <source>Static IP</source>
        <translation>Statische IP</translation>
    </message>
    <message>
        <source>Gateway IP</source>
        <translation>Gateway-IP</translation>
    </message>
    <message>
        <source>Scanning nearby networks…</source>
        <translation>Netzwerke in der Nähe werden gesucht…</translation>
    </message>
    <message>
        <source>Scan networks</source>
        <translation>Netzwerke suchen</translation>
    </message>
    <message>
        <source>Couldn’t scan networks. You can still enter the Wi-Fi name manually.</source>
        <translation>Netzwerke konnten nicht gesucht werden. Sie können den WLAN-Namen trotzdem von Hand eingeben.</translation>
    </message>
    <message>
        <source>No networks found. Move closer to your router and try again.</source>
        <translation>Keine Netzwerke gefunden. Gehen Sie näher an Ihren Router und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Network Setup</source>
        <translation>Netzwerk einrichten</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>How would you communicate with the device?</source>
        <translation>Wie möchten Sie mit dem Gerät kommunizieren?</translation>
    </message>
    <message>
        <source>Choose one of the options below</source>
        <translation>Wählen Sie eine der folgenden Optionen</translation>
    </message>
    <message>
        <source>Connect to WiFi</source>
        <translation>Mit WLAN verbinden</translation>
    </message>
    <message>
        <source>Device will connect to your home or office WiFi</source>
        <translation>Das Gerät verbindet sich mit Ihrem WLAN zu Hause oder im Büro</translation>
    </message>
    <message>
        <source>Create Hotspot</source>
        <translation>Hotspot erstellen</translation>
    </message>
    <message>
        <source>Device creates its own network</source>
        <translation>Das Gerät erstellt ein eigenes Netzwerk</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Ausgewählt</translation>
    </message>
    <message>
        <source>Password required</source>
        <translation>Passwort erforderlich</translation>
    </message>
    <message>
        <source>Open network</source>
        <translation>Offenes Netzwerk</translation>
    </message>
</context>
<context>
    <name>halvo::ModulePage</name>
    <message>
        <source>This module was updated to another protocol. The page shows its last data.</source>
        <translation>Dieses Modul nutzt jetzt ein anderes Protokoll. Die Seite zeigt seine letzten Daten.</translation>
    </message>
    <message>
        <source>This module is no longer in your list. The page shows its last data.</source>
        <translation>Dieses Modul ist nicht mehr in Ihrer Liste. Die Seite zeigt seine letzten Daten.</translation>
    </message>
    <message>
        <source>This module cannot be reached right now. What needs it waits until it is back.</source>
        <translation>Dieses Modul ist gerade nicht erreichbar. Was es braucht, wartet, bis es wieder da ist.</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleSectionV</name>
    <message>
        <source>Outputs</source>
        <translation>Ausgänge</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>Keine Daten</translation>
    </message>
    <message>
        <source>Update device software</source>
        <translation>Gerätesoftware aktualisieren</translation>
    </message>
    <message>
        <source>To update, you must be connected to the device local Wi‑Fi network.</source>
        <translation>Zum Aktualisieren müssen Sie mit dem lokalen WLAN des Geräts verbunden sein.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>Locations</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Last reported </source>
        <translation>Zuletzt gemeldet </translation>
    </message>
    <message>
        <source>Cannot reach this device</source>
        <translation>Dieses Gerät ist nicht erreichbar</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleSettingsV</name>
    <message>
        <source>Device settings</source>
        <translation>Geräteeinstellungen</translation>
    </message>
    <message>
        <source>First connect the device to a router/modem</source>
        <translation>Verbinden Sie das Gerät zuerst mit einem Router/Modem</translation>
    </message>
    <message>
        <source>This device is not connected to the internet. First go to Internet Connection settings.</source>
        <translation>Dieses Gerät ist nicht mit dem Internet verbunden. Öffnen Sie zuerst die Einstellungen der Internetverbindung.</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleUpdateV</name>
    <message>
        <source>Update requires WiFi connection to module</source>
        <translation>Für das Update ist eine WiFi-Verbindung zum Modul nötig</translation>
    </message>
    <message>
        <source>Update completed successfully</source>
        <translation>Update erfolgreich abgeschlossen</translation>
    </message>
    <message>
        <source>Update failed</source>
        <translation>Aktualisierung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Server connection error</source>
        <translation>Fehler bei der Serververbindung</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Current version</source>
        <translation>Aktuelle Version</translation>
    </message>
    <message>
        <source>Latest version</source>
        <translation>Neueste Version</translation>
    </message>
    <message>
        <source>Direct connection</source>
        <translation>Direkte Verbindung</translation>
    </message>
    <message>
        <source>Downloading latest firmware</source>
        <translation>Neueste Firmware wird heruntergeladen</translation>
    </message>
    <message>
        <source>Updating</source>
        <translation>Wird aktualisiert</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
</context>
<context>
    <name>halvo::NewSupportTicketV</name>
    <message>
        <source>Please enter a description</source>
        <translation>Bitte geben Sie eine Beschreibung ein</translation>
    </message>
    <message>
        <source>Ask for help</source>
        <translation>Hilfe anfragen</translation>
    </message>
    <message>
        <source>New conversation</source>
        <translation>Neues Gespräch</translation>
    </message>
    <message>
        <source>What can we help with?</source>
        <translation>Wobei können wir helfen?</translation>
    </message>
    <message>
        <source>Your message becomes a support request you can return to at any time.</source>
        <translation>Ihre Nachricht wird zu einer Supportanfrage, zu der Sie jederzeit zurückkehren können.</translation>
    </message>
    <message>
        <source>Type of help</source>
        <translation>Art der Hilfe</translation>
    </message>
    <message>
        <source>Related device (optional)</source>
        <translation>Betroffenes Gerät (optional)</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>For example: Device goes offline every evening</source>
        <translation>Zum Beispiel: Gerät geht jeden Abend offline</translation>
    </message>
    <message>
        <source>What happened?</source>
        <translation>Was ist passiert?</translation>
    </message>
    <message>
        <source>Tell us what you expected, what you saw, and what you already tried.</source>
        <translation>Beschreiben Sie, was Sie erwartet haben, was Sie gesehen haben und was Sie schon versucht haben.</translation>
    </message>
    <message>
        <source>Share diagnostics with support</source>
        <translation>Diagnosedaten mit dem Support teilen</translation>
    </message>
    <message>
        <source>Includes app/platform details; configuration, state, and telemetry for all known devices; and recent app, packet, command, and connection logs. Credentials and raw packet contents are removed.</source>
        <translation>Enthält App- und Plattformdetails; Konfiguration, Zustand und Telemetrie aller bekannten Geräte; sowie aktuelle App-, Paket-, Befehls- und Verbindungsprotokolle. Zugangsdaten und rohe Paketinhalte werden entfernt.</translation>
    </message>
    <message>
        <source>Create support request</source>
        <translation>Supportanfrage erstellen</translation>
    </message>
    <message>
        <source>No device selected</source>
        <translation>Kein Gerät ausgewählt</translation>
    </message>
    <message>
        <source>Support request created</source>
        <translation>Supportanfrage erstellt</translation>
    </message>
    <message>
        <source>Discard your request?</source>
        <translation>Ihre Anfrage verwerfen?</translation>
    </message>
</context>
<context>
    <name>halvo::NivoSettingsV</name>
    <message>
        <source>Sensor settings</source>
        <translation>Sensoreinstellungen</translation>
    </message>
    <message>
        <source>Reservoir sensor</source>
        <translation>Behältersensor</translation>
    </message>
    <message>
        <source>Reservoir type</source>
        <translation>Behälterform</translation>
    </message>
    <message>
        <source>Distance when full (meters)</source>
        <translation>Abstand bei vollem Behälter (Meter)</translation>
    </message>
    <message>
        <source>Distance when empty (meters)</source>
        <translation>Abstand bei leerem Behälter (Meter)</translation>
    </message>
    <message>
        <source>Reservoir volume (liters)</source>
        <translation>Behältervolumen (Liter)</translation>
    </message>
    <message>
        <source>Lookup table points</source>
        <translation>Punkte der Wertetabelle</translation>
    </message>
    <message>
        <source>Define the relationship between sensor readings (X) and water level percentage (Y). Points are sorted.</source>
        <translation>Legen Sie fest, wie Sensorwerte (X) und Füllstand in Prozent (Y) zusammenhängen. Die Punkte werden sortiert.</translation>
    </message>
    <message>
        <source>X value (sensor reading)</source>
        <translation>X-Wert (Sensorwert)</translation>
    </message>
    <message>
        <source>Y value (% level)</source>
        <translation>Y-Wert (% Füllstand)</translation>
    </message>
    <message>
        <source>Update point</source>
        <translation>Punkt ändern</translation>
    </message>
    <message>
        <source>Add point</source>
        <translation>Punkt hinzufügen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>X (m)</source>
        <translation>X (m)</translation>
    </message>
    <message>
        <source>Y (%)</source>
        <translation>Y (%)</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
</context>
<context>
    <name>halvo::NotificationSettingsV</name>
    <message>
        <source>Notification Settings</source>
        <translation>Benachrichtigungseinstellungen</translation>
    </message>
    <message>
        <source>Alarm Siren</source>
        <translation>Alarmsirene</translation>
    </message>
    <message>
        <source>Alarm Status Change</source>
        <translation>Änderung des Alarmstatus</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Anruf</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Nobody is signed in.</source>
        <translation>Niemand ist angemeldet.</translation>
    </message>
    <message>
        <source>Could not read this module&apos;s notification settings.</source>
        <translation>Die Benachrichtigungseinstellungen dieses Moduls konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The signed-in account changed. Open this screen again.</source>
        <translation>Das angemeldete Konto hat sich geändert. Öffnen Sie diese Seite erneut.</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
</context>
<context>
    <name>halvo::NotificationSettingsV2</name>
    <message>
        <source>Notification Settings</source>
        <translation>Benachrichtigungseinstellungen</translation>
    </message>
    <message>
        <source>Current Balance</source>
        <translation>Aktuelles Guthaben</translation>
    </message>
    <message>
        <source>Toman</source>
        <translation>Toman</translation>
    </message>
    <message>
        <source>Add Credit</source>
        <translation>Guthaben aufladen</translation>
    </message>
    <message>
        <source>Alert Rules</source>
        <translation>Alarmregeln</translation>
    </message>
    <message>
        <source>Configure which notification channels to use for each alert type. Channels marked with $ use credit.</source>
        <translation>Legen Sie fest, welche Benachrichtigungskanäle für jede Alarmart verwendet werden. Mit $ markierte Kanäle verbrauchen Guthaben.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>halvo::OfflineModeDialog</name>
    <message>
        <source>Offline Mode</source>
        <translation>Offlinemodus</translation>
    </message>
    <message>
        <source>In Offline Mode:</source>
        <translation>Im Offlinemodus:</translation>
    </message>
    <message>
        <source>Control devices on your local WiFi network</source>
        <translation>Geräte im lokalen WiFi-Netzwerk steuern</translation>
    </message>
    <message>
        <source>Discover devices automatically</source>
        <translation>Geräte automatisch finden</translation>
    </message>
    <message>
        <source>No remote access from outside your network, LAN access only</source>
        <translation>Kein Fernzugriff von außerhalb Ihres Netzwerks, nur LAN-Zugriff</translation>
    </message>
    <message>
        <source>No cloud features (Events, etc.)</source>
        <translation>Keine Cloud-Funktionen (Ereignisse usw.)</translation>
    </message>
    <message>
        <source>No push notifications</source>
        <translation>Keine Push-Benachrichtigungen</translation>
    </message>
    <message>
        <source>You can sign in with your phone number later to enable all features.</source>
        <translation>Sie können sich später mit Ihrer Telefonnummer anmelden, um alle Funktionen zu nutzen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Continue Offline</source>
        <translation>Offline fortfahren</translation>
    </message>
</context>
<context>
    <name>halvo::OutputTimelinePreview</name>
    <message>
        <source>Timing</source>
        <translation>Zeitablauf</translation>
    </message>
</context>
<context>
    <name>halvo::PhoneField</name>
    <message>
        <source>Select country</source>
        <translation>Land auswählen</translation>
    </message>
    <message>
        <source>Country: %1</source>
        <translation>Land: %1</translation>
    </message>
</context>
<context>
    <name>halvo::PickerDialog</name>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
</context>
<context>
    <name>halvo::PinCodeVerificationV</name>
    <message>
        <source>Incorrect second password. The SMS code was accepted, but the account password did not match.</source>
        <translation>Falsches zweites Passwort. Der SMS-Code wurde akzeptiert, aber das Kontopasswort stimmt nicht.</translation>
    </message>
    <message>
        <source>The verification code may only contain digits</source>
        <translation>Der Bestätigungscode darf nur Ziffern enthalten</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>Verify Phone Number</source>
        <translation>Telefonnummer bestätigen</translation>
    </message>
    <message>
        <source>Enter verification code</source>
        <translation>Bestätigungscode eingeben</translation>
    </message>
    <message>
        <source>We sent the verification code to </source>
        <translation>Wir haben den Bestätigungscode gesendet an </translation>
    </message>
    <message>
        <source>Please enter the correct verification code</source>
        <translation>Bitte geben Sie den richtigen Bestätigungscode ein</translation>
    </message>
    <message>
        <source>Resend verification code</source>
        <translation>Bestätigungscode erneut senden</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>Wrong verification code</source>
        <translation>Falscher Bestätigungscode</translation>
    </message>
</context>
<context>
    <name>halvo::PrivacyOptionsSheet</name>
    <message>
        <source>Privacy</source>
        <translation>Datenschutz</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <source>Privacy Choices</source>
        <translation>Datenschutzoptionen</translation>
    </message>
</context>
<context>
    <name>halvo::RFCodeWaitingBanner</name>
    <message>
        <source>Waiting to receive code from sensor</source>
        <translation>Warte auf den Code des Sensors</translation>
    </message>
    <message>
        <source>Press a button on your sensor or remote to detect it</source>
        <translation>Drücken Sie eine Taste am Sensor oder an der Fernbedienung, um ihn zu erkennen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>halvo::RFConnectionErrorBanner</name>
    <message>
        <source>Module connection error. Make sure you&apos;re connected to the same WiFi network as the module.</source>
        <translation>Verbindungsfehler zum Modul. Stellen Sie sicher, dass Sie mit demselben WLAN wie das Modul verbunden sind.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>halvo::RFSensorCard</name>
    <message>
        <source>Undefined</source>
        <translation>Undefiniert</translation>
    </message>
    <message>
        <source>Zone:</source>
        <translation>Zone:</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>Befehl:</translation>
    </message>
    <message>
        <source>Code:</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>halvo::RFSensorEditV</name>
    <message>
        <source>Input</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Code:</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>Command Name</source>
        <translation>Name des Befehls</translation>
    </message>
    <message>
        <source>Sensor Name</source>
        <translation>Name des Sensors</translation>
    </message>
    <message>
        <source>e.g. Main Remote, Bedroom</source>
        <translation>z. B. Hauptfernbedienung, Schlafzimmer</translation>
    </message>
    <message>
        <source>e.g. Front Door, Living Room</source>
        <translation>z. B. Haustür, Wohnzimmer</translation>
    </message>
    <message>
        <source>Name cannot be empty</source>
        <translation>Der Name darf nicht leer sein</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Choose when this sensor should trigger an alarm</source>
        <translation>Wählen Sie, wann dieser Sensor Alarm auslösen soll</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>Befehl an die Alarmanlage</translation>
    </message>
    <message>
        <source>Choose what action this button will perform</source>
        <translation>Wählen Sie, was diese Taste tun soll</translation>
    </message>
    <message>
        <source>Disarm the security system</source>
        <translation>Alarmanlage unscharf schalten</translation>
    </message>
    <message>
        <source>Edit Command</source>
        <translation>Befehl bearbeiten</translation>
    </message>
    <message>
        <source>Edit Sensor</source>
        <translation>Sensor bearbeiten</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Name must be at most 16 characters</source>
        <translation>Der Name darf höchstens 16 Zeichen lang sein</translation>
    </message>
    <message>
        <source>Please fill in the required fields</source>
        <translation>Bitte füllen Sie die Pflichtfelder aus</translation>
    </message>
    <message>
        <source>Zone cannot be empty</source>
        <translation>Die Zone darf nicht leer sein</translation>
    </message>
    <message>
        <source>Command cannot be empty</source>
        <translation>Der Befehl darf nicht leer sein</translation>
    </message>
</context>
<context>
    <name>halvo::RFSensorsEmptyState</name>
    <message>
        <source>You haven&apos;t added any sensors yet</source>
        <translation>Sie haben noch keine Sensoren hinzugefügt</translation>
    </message>
    <message>
        <source>Add sensors and remotes to configure your alarm system</source>
        <translation>Fügen Sie Sensoren und Fernbedienungen hinzu, um Ihre Alarmanlage einzurichten</translation>
    </message>
    <message>
        <source>Add Sensor</source>
        <translation>Sensor hinzufügen</translation>
    </message>
</context>
<context>
    <name>halvo::RFSensorsV</name>
    <message>
        <source>Add Sensor</source>
        <translation>Sensor hinzufügen</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>Funk</translation>
    </message>
    <message>
        <source>Wired</source>
        <translation>Kabelgebunden</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Fernbedienung</translation>
    </message>
    <message>
        <source>This sensor was previously added with the name</source>
        <translation>Dieser Sensor wurde bereits hinzugefügt unter dem Namen</translation>
    </message>
    <message>
        <source>Sensor not found</source>
        <translation>Sensor nicht gefunden</translation>
    </message>
    <message>
        <source>Delete sensor?</source>
        <translation>Sensor löschen?</translation>
    </message>
</context>
<context>
    <name>halvo::RedesignedOutputTile</name>
    <message>
        <source>Output </source>
        <translation>Ausgang </translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
</context>
<context>
    <name>halvo::RuleCard</name>
    <message>
        <source>Unnamed Automation</source>
        <translation>Unbenannte Automation</translation>
    </message>
    <message>
        <source>If</source>
        <translation>Wenn</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>Dann</translation>
    </message>
    <message>
        <source>No conditions</source>
        <translation>Keine Bedingungen</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 weitere</translation>
    </message>
    <message>
        <source>No actions</source>
        <translation>Keine Aktionen</translation>
    </message>
</context>
<context>
    <name>halvo::RulePickDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>halvo::SSSettingsV</name>
    <message>
        <source>Security settings</source>
        <translation>Sicherheitseinstellungen</translation>
    </message>
    <message>
        <source>Alarm Settings</source>
        <translation>Alarmeinstellungen</translation>
    </message>
    <message>
        <source>Alarm Duration (Seconds)</source>
        <translation>Alarmdauer (Sekunden)</translation>
    </message>
    <message>
        <source>Same sensor notification timeout (Seconds)</source>
        <translation>Sperrzeit für Meldungen desselben Sensors (Sekunden)</translation>
    </message>
    <message>
        <source>Alarm Status</source>
        <translation>Alarmstatus</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
</context>
<context>
    <name>halvo::SceneEditV</name>
    <message>
        <source>New Scene</source>
        <translation>Neue Szene</translation>
    </message>
    <message>
        <source>Scene Name</source>
        <translation>Szenenname</translation>
    </message>
    <message>
        <source>Unnamed</source>
        <translation>Ohne Namen</translation>
    </message>
    <message>
        <source>Scene Outputs</source>
        <translation>Ausgänge der Szene</translation>
    </message>
    <message>
        <source>No outputs added yet</source>
        <translation>Noch keine Ausgänge hinzugefügt</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Add Output</source>
        <translation>Ausgang hinzufügen</translation>
    </message>
    <message>
        <source>Enter scene name</source>
        <translation>Szenennamen eingeben</translation>
    </message>
    <message>
        <source>No more outputs available</source>
        <translation>Keine weiteren Ausgänge verfügbar</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>Ausgang wählen</translation>
    </message>
    <message>
        <source>Select State</source>
        <translation>Zustand wählen</translation>
    </message>
</context>
<context>
    <name>halvo::ScenesV</name>
    <message>
        <source>The module sent more scenes than it can hold, or some numbered out of range; those are not shown</source>
        <translation>Das Modul hat mehr Szenen gesendet, als es fassen kann, oder einige mit Nummern außerhalb des Bereichs; diese werden nicht angezeigt</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>Szenen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>No scenes available</source>
        <translation>Keine Szenen vorhanden</translation>
    </message>
    <message>
        <source>Create First Scene</source>
        <translation>Erste Szene anlegen</translation>
    </message>
    <message>
        <source>All scene numbers from 1 to 100 are in use. Delete a scene to add another.</source>
        <translation>Alle Szenennummern von 1 bis 100 sind belegt. Löschen Sie eine Szene, um eine weitere anzulegen.</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Executed</source>
        <translation>Ausgeführt</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this scene?</source>
        <translation>Möchten Sie diese Szene wirklich löschen?</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>halvo::SchedEditV</name>
    <message>
        <source>Edit schedule</source>
        <translation>Zeitplan bearbeiten</translation>
    </message>
    <message>
        <source>Enter a schedule name</source>
        <translation>Geben Sie einen Namen für den Zeitplan ein</translation>
    </message>
    <message>
        <source>Schedule name</source>
        <translation>Name des Zeitplans</translation>
    </message>
    <message>
        <source>Schedule type</source>
        <translation>Art des Zeitplans</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>Periodisch</translation>
    </message>
    <message>
        <source>Days of Week</source>
        <translation>Wochentage</translation>
    </message>
    <message>
        <source>Sa</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>Su</source>
        <translation>So</translation>
    </message>
    <message>
        <source>Mo</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tu</source>
        <translation>Di</translation>
    </message>
    <message>
        <source>We</source>
        <translation>Mi</translation>
    </message>
    <message>
        <source>Th</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>Fr</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>Start times</source>
        <translation>Startzeiten</translation>
    </message>
    <message>
        <source>No start time selected</source>
        <translation>Keine Startzeit ausgewählt</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Add start time</source>
        <translation>Startzeit hinzufügen</translation>
    </message>
    <message>
        <source>Repeat every</source>
        <translation>Wiederholen alle</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>Sekunde</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>Startzeit</translation>
    </message>
    <message>
        <source>In %1 days, %2 hours and %3 minutes</source>
        <translation>In %1 Tagen, %2 Stunden und %3 Minuten</translation>
    </message>
    <message>
        <source>Time Range</source>
        <translation>Zeitfenster</translation>
    </message>
    <message>
        <source>No time ranges</source>
        <translation>Keine Zeitfenster</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>Add time range</source>
        <translation>Zeitfenster hinzufügen</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>Ausgänge</translation>
    </message>
    <message>
        <source>No output selected</source>
        <translation>Kein Ausgang ausgewählt</translation>
    </message>
    <message>
        <source>Add Output</source>
        <translation>Ausgang hinzufügen</translation>
    </message>
    <message>
        <source>Seasonal settings</source>
        <translation>Saisonale Einstellungen</translation>
    </message>
    <message>
        <source>Adjusts watering durations seasonally</source>
        <translation>Passt die Bewässerungsdauer saisonal an</translation>
    </message>
    <message>
        <source>Use base durations year-round</source>
        <translation>Ganzjährig die Grunddauer verwenden</translation>
    </message>
    <message>
        <source>Enabled %1%</source>
        <translation>Aktiv %1%</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>Sensoren</translation>
    </message>
    <message>
        <source>No sensor conditions</source>
        <translation>Keine Sensorbedingungen</translation>
    </message>
    <message>
        <source>greater than</source>
        <translation>größer als</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>kleiner als</translation>
    </message>
    <message>
        <source>Add sensor condition</source>
        <translation>Sensorbedingung hinzufügen</translation>
    </message>
    <message>
        <source>You can select at most 5 start times</source>
        <translation>Sie können höchstens 5 Startzeiten wählen</translation>
    </message>
    <message>
        <source>The period is too long</source>
        <translation>Der Zeitraum ist zu lang</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>Endzeit</translation>
    </message>
    <message>
        <source>End time must be after start time</source>
        <translation>Die Endzeit muss nach der Startzeit liegen</translation>
    </message>
    <message>
        <source>All outputs are already added.</source>
        <translation>Alle Ausgänge sind bereits hinzugefügt.</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>Ausgang wählen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this output?</source>
        <translation>Möchten Sie diesen Ausgang wirklich löschen?</translation>
    </message>
    <message>
        <source>No more sensors available.</source>
        <translation>Keine weiteren Sensoren verfügbar.</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>Sensor %1</translation>
    </message>
    <message>
        <source>Select sensor</source>
        <translation>Sensor wählen</translation>
    </message>
    <message>
        <source>Select condition</source>
        <translation>Bedingung wählen</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>The module is gone</source>
        <translation>Das Modul ist nicht mehr da</translation>
    </message>
    <message>
        <source>Select days</source>
        <translation>Tage auswählen</translation>
    </message>
    <message>
        <source>Legacy v0 devices require exactly one weekly start time.</source>
        <translation>Ältere v0-Geräte brauchen genau eine wöchentliche Startzeit.</translation>
    </message>
    <message>
        <source>Drag or press Alt+Up / Alt+Down to move</source>
        <translation>Ziehen oder Alt+Auf / Alt+Ab drücken, um zu verschieben</translation>
    </message>
</context>
<context>
    <name>halvo::SchedHomeV</name>
    <message>
        <source>The module sent more schedules than it can hold, or some numbered out of range; those are not shown</source>
        <translation>Das Modul hat mehr Zeitpläne gesendet, als es fassen kann, oder einige mit Nummern außerhalb des Bereichs; diese werden nicht angezeigt</translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>Zeitpläne</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>No schedules yet</source>
        <translation>Noch keine Zeitpläne</translation>
    </message>
    <message>
        <source>Create a schedule to run outputs at the times you choose, daily, weekly, or on a custom interval.</source>
        <translation>Erstellen Sie einen Zeitplan, um Ausgänge zu den gewählten Zeiten zu schalten: täglich, wöchentlich oder in einem eigenen Intervall.</translation>
    </message>
    <message>
        <source>Create your first schedule</source>
        <translation>Ersten Zeitplan erstellen</translation>
    </message>
    <message>
        <source>At most %1 schedules can be created</source>
        <translation>Es können höchstens %1 Zeitpläne erstellt werden</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Run this schedule now?</source>
        <translation>Diesen Zeitplan jetzt ausführen?</translation>
    </message>
    <message>
        <source>Executed</source>
        <translation>Ausgeführt</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this schedule?</source>
        <translation>Möchten Sie diesen Zeitplan wirklich löschen?</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
</context>
<context>
    <name>halvo::SchedOutputEditV</name>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Wait %1 after schedule starts</source>
        <translation>%1 nach dem Start des Zeitplans warten</translation>
    </message>
    <message>
        <source>Turn %1 %2</source>
        <translation>%1 %2 schalten</translation>
    </message>
    <message>
        <source>Keep it %1 for %2</source>
        <translation>%2 lang %1 lassen</translation>
    </message>
    <message>
        <source>Then turn it %1</source>
        <translation>Dann %1 schalten</translation>
    </message>
    <message>
        <source>Leave it %1 until another command changes it</source>
        <translation>%1 lassen, bis ein anderer Befehl es ändert</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>When this schedule runs</source>
        <translation>Wenn dieser Zeitplan läuft</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Zeitablauf</translation>
    </message>
    <message>
        <source>Duration is zero</source>
        <translation>Dauer ist null</translation>
    </message>
    <message>
        <source>Action when activated</source>
        <translation>Aktion beim Auslösen</translation>
    </message>
    <message>
        <source>Command duration</source>
        <translation>Befehlsdauer</translation>
    </message>
    <message>
        <source>How long the command stays applied</source>
        <translation>Wie lange der Befehl wirksam bleibt</translation>
    </message>
    <message>
        <source>Command delay</source>
        <translation>Befehlsverzögerung</translation>
    </message>
    <message>
        <source>Wait after the schedule starts, before applying this output command</source>
        <translation>Wartezeit nach dem Start des Zeitplans, bevor dieser Ausgangsbefehl gilt</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Erweiterte Einstellungen</translation>
    </message>
    <message>
        <source>Active duration</source>
        <translation>Aktive Dauer</translation>
    </message>
</context>
<context>
    <name>halvo::ScheduleClockStrip</name>
    <message>
        <source>Sync clock</source>
        <translation>Uhr abgleichen</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Erneut prüfen</translation>
    </message>
</context>
<context>
    <name>halvo::SeasonalDialog</name>
    <message>
        <source>Seasonal settings</source>
        <translation>Saisonale Einstellungen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Enabled %1%</source>
        <translation>Aktiviert %1%</translation>
    </message>
    <message>
        <source>Times will be adjusted according to the entered percentage</source>
        <translation>Die Zeiten werden entsprechend dem eingegebenen Prozentsatz angepasst</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>Times will be applied without changes</source>
        <translation>Die Zeiten werden unverändert übernommen</translation>
    </message>
</context>
<context>
    <name>halvo::SecondPasswordDialog</name>
    <message>
        <source>Second password required</source>
        <translation>Zweites Passwort erforderlich</translation>
    </message>
    <message>
        <source>SMS code accepted. This account also has a second password set for extra protection.</source>
        <translation>SMS-Code akzeptiert. Dieses Konto hat zum zusätzlichen Schutz ein zweites Passwort.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Enter second password</source>
        <translation>Zweites Passwort eingeben</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Verbergen</translation>
    </message>
    <message>
        <source>Password is required for this account</source>
        <translation>Für dieses Konto ist ein Passwort erforderlich</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>halvo::SettingsV</name>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Light mode</source>
        <translation>Heller Modus</translation>
    </message>
    <message>
        <source>Dark mode</source>
        <translation>Dunkler Modus</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>About app</source>
        <translation>Über die App</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Darstellung</translation>
    </message>
    <message>
        <source>App protection</source>
        <translation>App-Schutz</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
</context>
<context>
    <name>halvo::ShareWithV</name>
    <message>
        <source>Sharing</source>
        <translation>Freigabe</translation>
    </message>
    <message>
        <source>Module successfully shared. Restart the module to apply changes.</source>
        <translation>Modul erfolgreich geteilt. Starten Sie das Modul neu, damit die Änderungen wirksam werden.</translation>
    </message>
    <message>
        <source>After transfer, only the new owner can access this device. Are you sure?</source>
        <translation>Nach der Übertragung hat nur der neue Eigentümer Zugriff auf dieses Gerät. Sind Sie sicher?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove access for </source>
        <translation>Möchten Sie den Zugriff wirklich entfernen für </translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Share with new user</source>
        <translation>Mit neuem Benutzer teilen</translation>
    </message>
    <message>
        <source>Share with</source>
        <translation>Geteilt mit</translation>
    </message>
    <message>
        <source>Transfer ownership</source>
        <translation>Eigentum übertragen</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Telefonnummer</translation>
    </message>
</context>
<context>
    <name>halvo::SimUsersV</name>
    <message>
        <source>Error fetching data</source>
        <translation>Fehler beim Abrufen der Daten</translation>
    </message>
    <message>
        <source>SIM users</source>
        <translation>SIM-Benutzer</translation>
    </message>
    <message>
        <source>Add SIM user</source>
        <translation>SIM-Benutzer hinzufügen</translation>
    </message>
    <message>
        <source>No SIM users yet</source>
        <translation>Noch keine SIM-Benutzer</translation>
    </message>
    <message>
        <source>Add phone numbers that are allowed to call the device.</source>
        <translation>Fügen Sie Telefonnummern hinzu, die das Gerät anrufen dürfen.</translation>
    </message>
    <message>
        <source>Remove SIM user </source>
        <translation>SIM-Benutzer entfernen: </translation>
    </message>
    <message>
        <source>This phone number is already added</source>
        <translation>Diese Telefonnummer wurde bereits hinzugefügt</translation>
    </message>
</context>
<context>
    <name>halvo::SirenActiveBanner</name>
    <message>
        <source>Alarm Siren</source>
        <translation>Alarmsirene</translation>
    </message>
    <message>
        <source>Alarm active</source>
        <translation>Alarm aktiv</translation>
    </message>
</context>
<context>
    <name>halvo::SourceBanner</name>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>halvo::StandInPage</name>
    <message>
        <source>This page is not available yet.</source>
        <translation>Diese Seite ist noch nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>halvo::SubModuleInputV</name>
    <message>
        <source>Input </source>
        <translation>Eingang </translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Inaktiv</translation>
    </message>
</context>
<context>
    <name>halvo::SubModuleSwitchV</name>
    <message>
        <source>Output </source>
        <translation>Ausgang </translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
</context>
<context>
    <name>halvo::SupportEmojiPickerButton</name>
    <message>
        <source>Choose an emoji</source>
        <translation>Emoji auswählen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Emoji</source>
        <translation>Emoji</translation>
    </message>
</context>
<context>
    <name>halvo::SupportHubV</name>
    <message>
        <source>Contact support</source>
        <translation>Support kontaktieren</translation>
    </message>
    <message>
        <source>How can we help?</source>
        <translation>Wie können wir helfen?</translation>
    </message>
    <message>
        <source>Ask a question or report a problem, then follow the conversation here.</source>
        <translation>Stellen Sie eine Frage oder melden Sie ein Problem und verfolgen Sie dann das Gespräch hier.</translation>
    </message>
    <message>
        <source>Ask for help</source>
        <translation>Hilfe anfragen</translation>
    </message>
    <message>
        <source>Your message becomes a support request you can return to at any time.</source>
        <translation>Ihre Nachricht wird zu einer Supportanfrage, zu der Sie jederzeit zurückkehren können.</translation>
    </message>
    <message>
        <source>Active requests</source>
        <translation>Aktive Anfragen</translation>
    </message>
    <message>
        <source>Waiting for you</source>
        <translation>Warten auf Sie</translation>
    </message>
    <message>
        <source>My requests</source>
        <translation>Meine Anfragen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Support is unavailable</source>
        <translation>Support ist nicht erreichbar</translation>
    </message>
    <message>
        <source>We could not connect to support. Please try again shortly.</source>
        <translation>Wir konnten keine Verbindung zum Support herstellen. Bitte versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>No requests yet</source>
        <translation>Noch keine Anfragen</translation>
    </message>
    <message>
        <source>Your support conversations will stay here.</source>
        <translation>Ihre Supportgespräche bleiben hier.</translation>
    </message>
</context>
<context>
    <name>halvo::SupportTicketV</name>
    <message>
        <source>Reply</source>
        <translation>Antwort</translation>
    </message>
    <message>
        <source>Write your reply…</source>
        <translation>Schreiben Sie Ihre Antwort…</translation>
    </message>
    <message>
        <source>Delete message</source>
        <translation>Nachricht löschen</translation>
    </message>
    <message>
        <source>Delete this message from your conversation?</source>
        <translation>Diese Nachricht aus Ihrem Gespräch löschen?</translation>
    </message>
    <message>
        <source>Updated device information sent</source>
        <translation>Aktualisierte Geräteinformationen gesendet</translation>
    </message>
    <message>
        <source>Support requested updated device information</source>
        <translation>Der Support hat aktualisierte Geräteinformationen angefordert</translation>
    </message>
    <message>
        <source>Complete the requested checks, then send the updated device information.</source>
        <translation>Führen Sie die angeforderten Prüfungen durch und senden Sie dann die aktualisierten Geräteinformationen.</translation>
    </message>
    <message>
        <source>Includes app/platform details; configuration, state, and telemetry for all known devices; and recent app, packet, command, and connection logs. Credentials and raw packet contents are removed.</source>
        <translation>Enthält App- und Plattformdetails; Konfiguration, Zustand und Telemetrie aller bekannten Geräte; sowie aktuelle App-, Paket-, Befehls- und Verbindungsprotokolle. Zugangsdaten und rohe Paketinhalte werden entfernt.</translation>
    </message>
    <message>
        <source>Share diagnostics with support</source>
        <translation>Diagnosedaten mit dem Support teilen</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>Gespräch</translation>
    </message>
    <message>
        <source>You</source>
        <translation>Sie</translation>
    </message>
    <message>
        <source>Velto support</source>
        <translation>Velto-Support</translation>
    </message>
    <message>
        <source>Sending a new reply will reopen this request.</source>
        <translation>Eine neue Antwort öffnet diese Anfrage wieder.</translation>
    </message>
    <message>
        <source>Send reply</source>
        <translation>Antwort senden</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Anhänge</translation>
    </message>
    <message>
        <source>No screenshots or documents attached.</source>
        <translation>Keine Screenshots oder Dokumente angehängt.</translation>
    </message>
    <message>
        <source>Support request created</source>
        <translation>Supportanfrage erstellt</translation>
    </message>
    <message>
        <source>The support team is waiting for your reply.</source>
        <translation>Das Supportteam wartet auf Ihre Antwort.</translation>
    </message>
    <message>
        <source>Reopen request</source>
        <translation>Anfrage wieder öffnen</translation>
    </message>
    <message>
        <source>Mark solved</source>
        <translation>Als gelöst markieren</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>Support kontaktieren</translation>
    </message>
    <message>
        <source>Issue resolved?</source>
        <translation>Problem gelöst?</translation>
    </message>
    <message>
        <source>Support is unavailable</source>
        <translation>Support ist nicht erreichbar</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>No program on this computer opens %1. Choose where to save it.</source>
        <translation>Kein Programm auf diesem Computer öffnet %1. Wählen Sie, wo die Datei gespeichert werden soll.</translation>
    </message>
    <message>
        <source>Save attachment</source>
        <translation>Anhang speichern</translation>
    </message>
    <message>
        <source>Attachment saved</source>
        <translation>Anhang gespeichert</translation>
    </message>
    <message>
        <source>The attachment could not be saved there.</source>
        <translation>Der Anhang konnte dort nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>halvo::TelegramConfigSheet</name>
    <message>
        <source>Telegram</source>
        <translation>Telegram</translation>
    </message>
    <message>
        <source>Configure your Telegram bot</source>
        <translation>Telegram-Bot einrichten</translation>
    </message>
    <message>
        <source>Bot Token</source>
        <translation>Bot-Token</translation>
    </message>
    <message>
        <source>This field is required</source>
        <translation>Dieses Feld ist erforderlich</translation>
    </message>
    <message>
        <source>Chat ID</source>
        <translation>Chat-ID</translation>
    </message>
    <message>
        <source>Create a bot via @BotFather on Telegram, then get your chat ID by messaging the bot and checking the updates API.</source>
        <translation>Erstellen Sie über @BotFather in Telegram einen Bot und ermitteln Sie dann Ihre Chat-ID, indem Sie dem Bot schreiben und die Updates-API abfragen.</translation>
    </message>
</context>
<context>
    <name>halvo::TextDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
</context>
<context>
    <name>halvo::UserNameDialog</name>
    <message>
        <source>What should others call you?</source>
        <translation>Wie sollen andere Sie nennen?</translation>
    </message>
    <message>
        <source>This name will appear to people who share devices with you and in device activity.</source>
        <translation>Dieser Name wird Personen angezeigt, die Geräte mit Ihnen teilen, und in der Geräteaktivität.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>Nicht jetzt</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Wird gespeichert...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Enter a name or choose Not now.</source>
        <translation>Geben Sie einen Namen ein oder wählen Sie „Nicht jetzt“.</translation>
    </message>
</context>
<context>
    <name>halvo::WDatePicker</name>
    <message>
        <source>Choose a date</source>
        <translation>Wählen Sie ein Datum</translation>
    </message>
</context>
<context>
    <name>halvo::WDeviceNotFound</name>
    <message>
        <source>No new devices found yet.</source>
        <translation>Noch keine neuen Geräte gefunden.</translation>
    </message>
    <message>
        <source>For faster connection, please check the following:</source>
        <translation>Für eine schnellere Verbindung prüfen Sie bitte Folgendes:</translation>
    </message>
    <message>
        <source>Phone and device are connected to the same Wi-Fi network.</source>
        <translation>Telefon und Gerät sind mit demselben WLAN verbunden.</translation>
    </message>
    <message>
        <source>Turn off VPN temporarily.</source>
        <translation>VPN vorübergehend ausschalten.</translation>
    </message>
    <message>
        <source>In offline mode, modules on this network appear here by themselves and are switched directly. Sign in to see your account&apos;s modules and reach them from anywhere.</source>
        <translation>Im Offline-Modus erscheinen Module in diesem Netzwerk von selbst hier und werden direkt geschaltet. Melden Sie sich an, um die Module Ihres Kontos zu sehen und sie von überall zu erreichen.</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Anmelden</translation>
    </message>
</context>
<context>
    <name>halvo::WLastUpdate</name>
    <message>
        <source>Updated </source>
        <translation>Aktualisiert </translation>
    </message>
    <message>
        <source>Update failed</source>
        <translation>Aktualisierung fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>halvo::WNewDeviceCard</name>
    <message>
        <source>New device detected</source>
        <translation>Neues Gerät erkannt</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>The device will not be added</source>
        <translation>Das Gerät wird nicht hinzugefügt</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>You can change this later from the Devices page in the side menu.</source>
        <translation>Sie können das später auf der Seite Geräte im Seitenmenü ändern.</translation>
    </message>
</context>
<context>
    <name>halvo::WSS_ON_OFF</name>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
</context>
<context>
    <name>halvo::WSceneCard</name>
    <message>
        <source>Scene </source>
        <translation>Szene </translation>
    </message>
</context>
<context>
    <name>halvo::WSheetFrame</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>halvo::WTextField</name>
    <message>
        <source>Enter a whole number</source>
        <translation>Geben Sie eine ganze Zahl ein</translation>
    </message>
    <message>
        <source>Enter a number from %1 to %2</source>
        <translation>Geben Sie eine Zahl von %1 bis %2 ein</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as 192.168.1.20, optionally with a port</source>
        <translation>Geben Sie eine IPv4-Adresse wie 192.168.1.20 ein, bei Bedarf mit Port</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
</context>
<context>
    <name>halvo::WebhookConfigSheet</name>
    <message>
        <source>Webhook</source>
        <translation>Webhook</translation>
    </message>
    <message>
        <source>Configure your webhook endpoint</source>
        <translation>Webhook-Endpunkt einrichten</translation>
    </message>
    <message>
        <source>Webhook URL</source>
        <translation>Webhook-URL</translation>
    </message>
    <message>
        <source>HTTP Method</source>
        <translation>HTTP-Methode</translation>
    </message>
    <message>
        <source>Custom Headers (Optional)</source>
        <translation>Eigene Header (optional)</translation>
    </message>
    <message>
        <source>Header Name</source>
        <translation>Header-Name</translation>
    </message>
    <message>
        <source>Header Value</source>
        <translation>Header-Wert</translation>
    </message>
    <message>
        <source>Your server will receive a POST request with JSON payload containing the alert details.</source>
        <translation>Ihr Server erhält eine POST-Anfrage mit JSON-Inhalt, der die Alarmdetails enthält.</translation>
    </message>
</context>
<context>
    <name>halvo::devices::DeviceCard</name>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>Firmware-Version</translation>
    </message>
    <message>
        <source>Hardware version</source>
        <translation>Hardware-Version</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
</context>
<context>
    <name>halvo::ui::AppBootstrap</name>
    <message>
        <source>No system keyring answered: module passwords and your sign-in are kept only until the app closes.</source>
        <translation>Kein Systemschlüsselbund hat geantwortet: Modulpasswörter und Ihre Anmeldung bleiben nur bis zum Schließen der App erhalten.</translation>
    </message>
</context>
</TS>
