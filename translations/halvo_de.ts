<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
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
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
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
</context>
<context>
    <name>Utils</name>
    <message>
        <source>Connection error</source>
        <translation>Verbindungsfehler</translation>
    </message>
</context>
<context>
    <name>halvo</name>
    <message>
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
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
    <name>halvo::CAppBar2</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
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
    <name>halvo::IfDIO</name>
    <message>
        <source>For more than %1 seconds </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>more than</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>less than</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input %1 was %2 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output %1 was %2 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 is %3 %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internet is connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internet is not connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Security mode is %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Security runtime is %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>halvo::IfIR</name>
    <message>
        <source>IR remote code #%1 received</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IR remote hash %1 received</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>halvo::IfRF</name>
    <message>
        <source>RF %1 triggered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RF remote code %1 received</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RF trigger</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>halvo::IfTimeRange</name>
    <message>
        <source>Everyday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time is NOT between %1 and %2 on %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time is between %1 and %2 on %3</source>
        <translation type="unfinished"></translation>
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
    <name>halvo::PickerDialog</name>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
</context>
<context>
    <name>halvo::ScheduleM</name>
    <message>
        <source>Select days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>and</source>
        <translation type="unfinished"></translation>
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
    <name>halvo::SensorState2</name>
    <message>
        <source>Remote Err</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>halvo::SensorType_t</name>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperature &amp; Humidity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Liter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test</source>
        <translation type="unfinished"></translation>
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
    <name>halvo::ThenCall</name>
    <message>
        <source>Call %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missed call alert</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>halvo::ThenDelay</name>
    <message>
        <source>Wait for %1 seconds</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>halvo::ThenIRSend</name>
    <message>
        <source>Send IR code %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>halvo::ThenNotify</name>
    <message>
        <source>Auto message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send notification</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>halvo::ThenScene</name>
    <message>
        <source>Scenario %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run scenario %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>halvo::ThenSched</name>
    <message>
        <source>Schedule %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run schedule %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>halvo::ThenSecurityState</name>
    <message>
        <source>Security</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>halvo::ThenSms</name>
    <message>
        <source>Send SMS to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>halvo::ThenSwitch</name>
    <message>
        <source>Output %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle output %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn output %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> for %1 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> after %1 seconds delay</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>halvo::ZoneM</name>
    <message>
        <source>%1 min %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After %1, %2 %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
