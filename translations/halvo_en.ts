<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ACTexts</name>
    <message>
        <source>Disabled</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 second</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 seconds</translation>
    </message>
    <message>
        <source>Sensor </source>
        <translation>Sensor </translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Controller name cannot be empty</source>
        <translation>Controller name cannot be empty</translation>
    </message>
    <message>
        <source>Sensor not selected</source>
        <translation>Sensor not selected</translation>
    </message>
</context>
<context>
    <name>AC_t</name>
    <message>
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
    <message>
        <source>Bang-Bang</source>
        <translation>Bang-Bang</translation>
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
        <translation>Alarm Triggered</translation>
    </message>
    <message>
        <source>Alarm Armed</source>
        <translation>Alarm Armed</translation>
    </message>
    <message>
        <source>Alarm Disarmed</source>
        <translation>Alarm Disarmed</translation>
    </message>
    <message>
        <source>Run schedule</source>
        <translation>Run schedule</translation>
    </message>
    <message>
        <source>Push Notification</source>
        <translation>Push Notification</translation>
    </message>
    <message>
        <source>Instant alerts to your phone</source>
        <translation>Instant alerts to your phone</translation>
    </message>
    <message>
        <source>Cloud SMS</source>
        <translation>Cloud SMS</translation>
    </message>
    <message>
        <source>SMS via cloud server (uses credit)</source>
        <translation>SMS via cloud server (uses credit)</translation>
    </message>
    <message>
        <source>Cloud Call</source>
        <translation>Cloud Call</translation>
    </message>
    <message>
        <source>Voice call via cloud server (uses credit)</source>
        <translation>Voice call via cloud server (uses credit)</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>To change this setting, connect to the device local Wi‑Fi</translation>
    </message>
    <message>
        <source>Error saving changes</source>
        <translation>Error saving changes</translation>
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
        <translation>Call</translation>
    </message>
    <message>
        <source>Bang-Bang</source>
        <translation>Bang-Bang</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
</context>
<context>
    <name>CardMenu</name>
    <message>
        <source>Run once</source>
        <translation>Run once</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>CommunicationService</name>
    <message>
        <source>Connection error</source>
        <translation>Connection error</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>Error sending data</translation>
    </message>
</context>
<context>
    <name>DevCrashBadge</name>
    <message>
        <source>Crash reported: %1</source>
        <translation>Crash reported: %1</translation>
    </message>
</context>
<context>
    <name>EventActor</name>
    <message>
        <source>Android app</source>
        <translation>Android app</translation>
    </message>
    <message>
        <source>iOS app</source>
        <translation>iOS app</translation>
    </message>
    <message>
        <source>Windows app</source>
        <translation>Windows app</translation>
    </message>
    <message>
        <source>Web app</source>
        <translation>Web app</translation>
    </message>
    <message>
        <source>App</source>
        <translation>App</translation>
    </message>
    <message>
        <source>Local connection</source>
        <translation>Local connection</translation>
    </message>
    <message>
        <source>Remote connection</source>
        <translation>Remote connection</translation>
    </message>
    <message>
        <source>Local web interface</source>
        <translation>Local web interface</translation>
    </message>
    <message>
        <source>RF remote</source>
        <translation>RF remote</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Schedule</translation>
    </message>
    <message>
        <source>Physical input</source>
        <translation>Physical input</translation>
    </message>
    <message>
        <source>Automatic control</source>
        <translation>Automatic control</translation>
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
        <translation>Input %1</translation>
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
        <translation>Error sending data</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>Executed</source>
        <translation>Executed</translation>
    </message>
    <message>
        <source>Not implemented</source>
        <translation>Not implemented</translation>
    </message>
    <message>
        <source>Saved, restarting...</source>
        <translation>Saved, restarting...</translation>
    </message>
    <message>
        <source>This will remove your remote access to %1 from VELTO servers and delete this device&apos;s local cache from this app. Restoring access may require being physically near the device and adding it again. Continue?</source>
        <translation>This will remove your remote access to %1 from VELTO servers and delete this device&apos;s local cache from this app. Restoring access may require being physically near the device and adding it again. Continue?</translation>
    </message>
    <message>
        <source>Remove?</source>
        <translation>Remove?</translation>
    </message>
    <message>
        <source>Unable to send data to module</source>
        <translation>Unable to send data to module</translation>
    </message>
    <message>
        <source>The module&apos;s settings are not known yet. Wait until it has been reached once.</source>
        <translation>The module&apos;s settings are not known yet. Wait until it has been reached once.</translation>
    </message>
    <message>
        <source>The module&apos;s settings can be changed only on its local network.</source>
        <translation>The module&apos;s settings can be changed only on its local network.</translation>
    </message>
    <message>
        <source>Failed to save settings</source>
        <translation>Failed to save settings</translation>
    </message>
    <message>
        <source>Error configuring module</source>
        <translation>Error configuring module</translation>
    </message>
    <message>
        <source>Failed to set time</source>
        <translation>Failed to set time</translation>
    </message>
    <message>
        <source>Deleted from this app, but remote access was not removed from the servers.</source>
        <translation>Deleted from this app, but remote access was not removed from the servers.</translation>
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
        <translation>Cancel</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Raw samples</source>
        <translation>Raw samples</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>IfBase</name>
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
        <source>For more than %1 seconds </source>
        <translation>For more than %1 seconds </translation>
    </message>
    <message>
        <source>Invalid type</source>
        <translation>Invalid type</translation>
    </message>
    <message>
        <source>more than</source>
        <translation>more than</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>less than</translation>
    </message>
    <message>
        <source>on</source>
        <translation>on</translation>
    </message>
    <message>
        <source>off</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Input %1 was %2 </source>
        <translation>Input %1 was %2 </translation>
    </message>
    <message>
        <source>Output %1 was %2 </source>
        <translation>Output %1 was %2 </translation>
    </message>
    <message>
        <source>Temperature is %1 %2</source>
        <translation>Temperature is %1 %2</translation>
    </message>
    <message>
        <source>Humidity is %1 %2</source>
        <translation>Humidity is %1 %2</translation>
    </message>
    <message>
        <source>Level meter is %1 %2</source>
        <translation>Level meter is %1 %2</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>Sensor %1</translation>
    </message>
    <message>
        <source>%1 %2 is %3 %4</source>
        <translation>%1 %2 is %3 %4</translation>
    </message>
    <message>
        <source>Internet is connected</source>
        <translation>Internet is connected</translation>
    </message>
    <message>
        <source>Internet is not connected</source>
        <translation>Internet is not connected</translation>
    </message>
    <message>
        <source>Security mode is %1</source>
        <translation>Security mode is %1</translation>
    </message>
    <message>
        <source>Security runtime is %1</source>
        <translation>Security runtime is %1</translation>
    </message>
    <message>
        <source>Time is NOT between %1 and %2 on %3</source>
        <translation>Time is NOT between %1 and %2 on %3</translation>
    </message>
    <message>
        <source>Time is between %1 and %2 on %3</source>
        <translation>Time is between %1 and %2 on %3</translation>
    </message>
    <message>
        <source>RF %1 triggered</source>
        <translation>RF %1 triggered</translation>
    </message>
    <message>
        <source>RF remote code %1 received</source>
        <translation>RF remote code %1 received</translation>
    </message>
    <message>
        <source>RF trigger</source>
        <translation>RF trigger</translation>
    </message>
    <message>
        <source>IR remote code #%1 received</source>
        <translation>IR remote code #%1 received</translation>
    </message>
    <message>
        <source>IR remote hash %1 received</source>
        <translation>IR remote hash %1 received</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>%1 was %2 </source>
        <translation>%1 was %2 </translation>
    </message>
    <message>
        <source>%1 is %2 %3</source>
        <translation>%1 is %2 %3</translation>
    </message>
    <message>
        <source>Time is NOT between %1 and %2, every day</source>
        <translation>Time is NOT between %1 and %2, every day</translation>
    </message>
    <message>
        <source>Time is between %1 and %2, every day</source>
        <translation>Time is between %1 and %2, every day</translation>
    </message>
</context>
<context>
    <name>LatestChangesService</name>
    <message>
        <source>A new version of the app has been released.</source>
        <translation>A new version of the app has been released.</translation>
    </message>
    <message>
        <source>To update the current apps, upgrade your module from the Update section to a version higher than 3.10.</source>
        <translation>To update the current apps, upgrade your module from the Update section to a version higher than 3.10.</translation>
    </message>
    <message>
        <source>If you can&apos;t update the module, download app version 3.00.30 from the website.</source>
        <translation>If you can&apos;t update the module, download app version 3.00.30 from the website.</translation>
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
        <translation>Connection error</translation>
    </message>
    <message>
        <source>Enter slave ID</source>
        <translation>Enter slave ID</translation>
    </message>
    <message>
        <source>Slave ID must be numeric</source>
        <translation>Slave ID must be numeric</translation>
    </message>
    <message>
        <source>Slave ID must be positive</source>
        <translation>Slave ID must be positive</translation>
    </message>
    <message>
        <source>Enter baud rate</source>
        <translation>Enter baud rate</translation>
    </message>
    <message>
        <source>Baud rate must be numeric</source>
        <translation>Baud rate must be numeric</translation>
    </message>
    <message>
        <source>Baud rate must be at least 9600</source>
        <translation>Baud rate must be at least 9600</translation>
    </message>
</context>
<context>
    <name>ModuleCardCommands</name>
    <message>
        <source>Error sending data</source>
        <translation>Error sending data</translation>
    </message>
</context>
<context>
    <name>ModuleDinsEV</name>
    <message>
        <source>Detached</source>
        <translation>Detached</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>Edge</translation>
    </message>
    <message>
        <source>Momentary</source>
        <translation>Momentary</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>Toggle</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>Output %1</translation>
    </message>
</context>
<context>
    <name>ModuleDoutsEV</name>
    <message>
        <source>Turn Off</source>
        <translation>Turn Off</translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation>Turn On</translation>
    </message>
    <message>
        <source>Keep last state</source>
        <translation>Keep last state</translation>
    </message>
    <message>
        <source>Startup state</source>
        <translation>Startup state</translation>
    </message>
</context>
<context>
    <name>ModuleEvent</name>
    <message>
        <source>Output %1</source>
        <translation>Output %1</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Input %1 became Active</source>
        <translation>Input %1 became Active</translation>
    </message>
    <message>
        <source>Input %1 became Inactive</source>
        <translation>Input %1 became Inactive</translation>
    </message>
    <message>
        <source>Device booted</source>
        <translation>Device booted</translation>
    </message>
    <message>
        <source>Device rebooted</source>
        <translation>Device rebooted</translation>
    </message>
    <message>
        <source>Device online</source>
        <translation>Device online</translation>
    </message>
    <message>
        <source>Device offline</source>
        <translation>Device offline</translation>
    </message>
    <message>
        <source>Schedule %1 executed</source>
        <translation>Schedule %1 executed</translation>
    </message>
    <message>
        <source>IFTTT task executed</source>
        <translation>IFTTT task executed</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>Scenes</translation>
    </message>
    <message>
        <source>Alarm armed</source>
        <translation>Alarm armed</translation>
    </message>
    <message>
        <source>Alarm disarmed</source>
        <translation>Alarm disarmed</translation>
    </message>
    <message>
        <source>Zone %1 triggered</source>
        <translation>Zone %1 triggered</translation>
    </message>
    <message>
        <source>Siren on</source>
        <translation>Siren on</translation>
    </message>
    <message>
        <source>Siren off</source>
        <translation>Siren off</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Security</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>Activity</translation>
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
        <translation>connected</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>Unreachable</translation>
    </message>
    <message>
        <source>Wi‑Fi</source>
        <translation>Wi‑Fi</translation>
    </message>
    <message>
        <source>Local connection active; this older firmware may report Wi-Fi incorrectly</source>
        <translation>Local connection active; this older firmware may report Wi-Fi incorrectly</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>disconnected</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>Not known right now</source>
        <translation>Not known right now</translation>
    </message>
    <message>
        <source>Local connection</source>
        <translation>Local connection</translation>
    </message>
    <message>
        <source>Local IP</source>
        <translation>Local IP</translation>
    </message>
    <message>
        <source>MAC</source>
        <translation>MAC</translation>
    </message>
    <message>
        <source>GPRS is connected, but internet data is failing.</source>
        <translation>GPRS is connected, but internet data is failing.</translation>
    </message>
</context>
<context>
    <name>ModuleSettingsV</name>
    <message>
        <source>General settings</source>
        <translation>General settings</translation>
    </message>
    <message>
        <source>Network settings</source>
        <translation>Network settings</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>Internet connection</source>
        <translation>Internet connection</translation>
    </message>
    <message>
        <source>MQTT settings</source>
        <translation>MQTT settings</translation>
    </message>
    <message>
        <source>Modbus server</source>
        <translation>Modbus server</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>Sharing</translation>
    </message>
    <message>
        <source>Security settings</source>
        <translation>Security settings</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>Scenes</translation>
    </message>
    <message>
        <source>Advanced controllers</source>
        <translation>Advanced controllers</translation>
    </message>
    <message>
        <source>IR remotes</source>
        <translation>IR remotes</translation>
    </message>
    <message>
        <source>SIM users</source>
        <translation>SIM users</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>Set time</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>Device info</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Connectivity</source>
        <translation>Connectivity</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Security</translation>
    </message>
    <message>
        <source>Automation</source>
        <translation>Automation</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>connected</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>Unreachable</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>To change this setting, connect to the device local Wi‑Fi</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>Connection error</translation>
    </message>
    <message>
        <source>Set device time using phone time?</source>
        <translation>Set device time using phone time?</translation>
    </message>
    <message>
        <source>Device time set</source>
        <translation>Device time set</translation>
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
    <name>NivoSettingsV</name>
    <message>
        <source>Cubic</source>
        <translation>Cubic</translation>
    </message>
    <message>
        <source>Vertical cylinder</source>
        <translation>Vertical cylinder</translation>
    </message>
    <message>
        <source>Horizontal cylinder</source>
        <translation>Horizontal cylinder</translation>
    </message>
    <message>
        <source>Lookup table</source>
        <translation>Lookup table</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
</context>
<context>
    <name>OutputTimelinePreview</name>
    <message>
        <source>Output %1</source>
        <translation>Output %1</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>RFSensorEditV</name>
    <message>
        <source>Sensor is disabled and will not trigger alarms</source>
        <translation>Sensor is disabled and will not trigger alarms</translation>
    </message>
</context>
<context>
    <name>ReplyError</name>
    <message>
        <source>Connection error</source>
        <translation>Connection error</translation>
    </message>
</context>
<context>
    <name>SSRemoteAction</name>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Disarm</source>
        <translation>Disarm</translation>
    </message>
</context>
<context>
    <name>SSRuntimeState</name>
    <message>
        <source>Idle</source>
        <translation>Idle</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>Trouble</source>
        <translation>Trouble</translation>
    </message>
</context>
<context>
    <name>SSSensor</name>
    <message>
        <source>Unnamed</source>
        <translation>Unnamed</translation>
    </message>
</context>
<context>
    <name>SSSensorType</name>
    <message>
        <source>Wired</source>
        <translation>Wired</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>Wireless</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Remote</translation>
    </message>
    <message>
        <source>Connected via cable to the module input</source>
        <translation>Connected via cable to the module input</translation>
    </message>
    <message>
        <source>RF wireless sensor (433MHz)</source>
        <translation>RF wireless sensor (433MHz)</translation>
    </message>
    <message>
        <source>RF remote control for arming/disarming</source>
        <translation>RF remote control for arming/disarming</translation>
    </message>
</context>
<context>
    <name>SSSensorZone</name>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
</context>
<context>
    <name>SSSettingsV</name>
    <message>
        <source>Error setting module</source>
        <translation>Error setting module</translation>
    </message>
    <message>
        <source>Error getting information</source>
        <translation>Error getting information</translation>
    </message>
</context>
<context>
    <name>SSState</name>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Away</source>
        <translation>Away</translation>
    </message>
    <message>
        <source>Stay</source>
        <translation>Stay</translation>
    </message>
    <message>
        <source>Night</source>
        <translation>Night</translation>
    </message>
</context>
<context>
    <name>SceneEditV</name>
    <message>
        <source>Output %1</source>
        <translation>Output %1</translation>
    </message>
</context>
<context>
    <name>SchedEditV</name>
    <message>
        <source>Select time</source>
        <translation>Select time</translation>
    </message>
    <message>
        <source>Pick a date within a year</source>
        <translation>Pick a date within a year</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>Start Time</translation>
    </message>
</context>
<context>
    <name>ScheduleCard</name>
    <message>
        <source>Schedule %1</source>
        <translation>Schedule %1</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Weekly</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>Periodic</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Tomorrow</translation>
    </message>
    <message>
        <source>Next run unavailable</source>
        <translation>Next run unavailable</translation>
    </message>
    <message>
        <source>Next run: %1 at %2</source>
        <translation>Next run: %1 at %2</translation>
    </message>
    <message>
        <source>Next scheduled time: %1 at %2</source>
        <translation>Next scheduled time: %1 at %2</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>Schedule setup is incomplete</source>
        <translation>Schedule setup is incomplete</translation>
    </message>
    <message>
        <source>No run matches the current time windows</source>
        <translation>No run matches the current time windows</translation>
    </message>
    <message>
        <source>in %1</source>
        <translation>in %1</translation>
    </message>
    <message>
        <source>Set for %1 device time</source>
        <translation>Set for %1 device time</translation>
    </message>
    <message>
        <source>Select days</source>
        <translation>Select days</translation>
    </message>
    <message>
        <source>No start time selected</source>
        <translation>No start time selected</translation>
    </message>
    <message>
        <source>Every %1</source>
        <translation>Every %1</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 more</translation>
    </message>
    <message>
        <source>%1 Output</source>
        <translation>%1 Output</translation>
    </message>
    <message>
        <source>%1 Outputs</source>
        <translation>%1 Outputs</translation>
    </message>
</context>
<context>
    <name>ScheduleClockStrip</name>
    <message>
        <source>Connect to the same Wi-Fi as the device to sync its clock.</source>
        <translation>Connect to the same Wi-Fi as the device to sync its clock.</translation>
    </message>
    <message>
        <source>Set device time using phone time?</source>
        <translation>Set device time using phone time?</translation>
    </message>
    <message>
        <source>Device clock updated</source>
        <translation>Device clock updated</translation>
    </message>
    <message>
        <source>Failed to set time</source>
        <translation>Failed to set time</translation>
    </message>
    <message>
        <source>Device time is not set</source>
        <translation>Device time is not set</translation>
    </message>
    <message>
        <source>Schedules will not run until the device clock is set.</source>
        <translation>Schedules will not run until the device clock is set.</translation>
    </message>
    <message>
        <source>Device time needs checking</source>
        <translation>Device time needs checking</translation>
    </message>
    <message>
        <source>The last clock reading is too old to predict the next run.</source>
        <translation>The last clock reading is too old to predict the next run.</translation>
    </message>
    <message>
        <source>Device time is unavailable</source>
        <translation>Device time is unavailable</translation>
    </message>
    <message>
        <source>This device has not reported a usable clock reading.</source>
        <translation>This device has not reported a usable clock reading.</translation>
    </message>
    <message>
        <source>Device clock is %1 fast</source>
        <translation>Device clock is %1 fast</translation>
    </message>
    <message>
        <source>Device clock is %1 slow</source>
        <translation>Device clock is %1 slow</translation>
    </message>
    <message>
        <source>Schedules will run based on the device clock.</source>
        <translation>Schedules will run based on the device clock.</translation>
    </message>
    <message>
        <source>Device time zone is unavailable</source>
        <translation>Device time zone is unavailable</translation>
    </message>
    <message>
        <source>The device has not reported the time zone needed to predict scheduled runs.</source>
        <translation>The device has not reported the time zone needed to predict scheduled runs.</translation>
    </message>
    <message>
        <source>Device and phone use different time zones</source>
        <translation>Device and phone use different time zones</translation>
    </message>
    <message>
        <source>Schedules use device time (%1); your phone uses %2.</source>
        <translation>Schedules use device time (%1); your phone uses %2.</translation>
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
        <translation>Su</translation>
    </message>
    <message>
        <source>Mo</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tu</source>
        <translation>Tu</translation>
    </message>
    <message>
        <source>We</source>
        <translation>We</translation>
    </message>
    <message>
        <source>Th</source>
        <translation>Th</translation>
    </message>
    <message>
        <source>Fr</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>%1 min %2</source>
        <translation>%1 min %2</translation>
    </message>
    <message>
        <source>After %1, %2 %3</source>
        <translation>After %1, %2 %3</translation>
    </message>
    <message>
        <source>Select days</source>
        <translation>Select days</translation>
    </message>
    <message>
        <source>Select times</source>
        <translation>Select times</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 day</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 days</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 hour</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 hours</translation>
    </message>
    <message>
        <source>1 minute</source>
        <translation>1 minute</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 minutes</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 second</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 seconds</translation>
    </message>
    <message>
        <source>and</source>
        <translation>and</translation>
    </message>
</context>
<context>
    <name>SelectWiredInputDialog</name>
    <message>
        <source>Select input</source>
        <translation>Select input</translation>
    </message>
    <message>
        <source>Select which wired input to use for this sensor</source>
        <translation>Select which wired input to use for this sensor</translation>
    </message>
    <message>
        <source>Input </source>
        <translation>Input </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
</context>
<context>
    <name>SensorCard</name>
    <message>
        <source>No data</source>
        <translation>No data</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Temperature &amp; Humidity</source>
        <translation>Temperature &amp; Humidity</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Humidity</translation>
    </message>
</context>
<context>
    <name>SensorCardUtils</name>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>not current</source>
        <translation>not current</translation>
    </message>
</context>
<context>
    <name>SensorState2</name>
    <message>
        <source>Remote Err</source>
        <translation>Remote Err</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Not Found</source>
        <translation>Not Found</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
</context>
<context>
    <name>SensorTypeDialog</name>
    <message>
        <source>Input type</source>
        <translation>Input type</translation>
    </message>
    <message>
        <source>Choose the type of sensor you want to add</source>
        <translation>Choose the type of sensor you want to add</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SensorType_t</name>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Temperature &amp; Humidity</source>
        <translation>Temperature &amp; Humidity</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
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
        <translation>Water level</translation>
    </message>
    <message>
        <source>Level sensor power</source>
        <translation>Level sensor power</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>The module did not answer in time.</source>
        <translation>The module did not answer in time.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
</context>
<context>
    <name>SimUsersV</name>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Add SIM user</source>
        <translation>Add SIM user</translation>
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
        <translation>Phone number</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>Please enter your phone number</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
</context>
<context>
    <name>Support</name>
    <message>
        <source>Received</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>In progress</translation>
    </message>
    <message>
        <source>Waiting for you</source>
        <translation>Waiting for you</translation>
    </message>
    <message>
        <source>Resolved</source>
        <translation>Resolved</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>Account and access</source>
        <translation>Account and access</translation>
    </message>
    <message>
        <source>App or website</source>
        <translation>App or website</translation>
    </message>
    <message>
        <source>Connectivity</source>
        <translation>Connectivity</translation>
    </message>
    <message>
        <source>Device problem</source>
        <translation>Device problem</translation>
    </message>
    <message>
        <source>General help</source>
        <translation>General help</translation>
    </message>
</context>
<context>
    <name>ThenBase</name>
    <message>
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Toggle output %1</source>
        <translation>Toggle output %1</translation>
    </message>
    <message>
        <source>Turn output %1 %2</source>
        <translation>Turn output %1 %2</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source> for %1 seconds</source>
        <translation> for %1 seconds</translation>
    </message>
    <message>
        <source> after %1 seconds delay</source>
        <translation> after %1 seconds delay</translation>
    </message>
    <message>
        <source>Auto message</source>
        <translation>Auto message</translation>
    </message>
    <message>
        <source>Send notification</source>
        <translation>Send notification</translation>
    </message>
    <message>
        <source>Send SMS to %1</source>
        <translation>Send SMS to %1</translation>
    </message>
    <message>
        <source>Call %1 (%2)</source>
        <translation>Call %1 (%2)</translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation>Keep connected</translation>
    </message>
    <message>
        <source>Missed call alert</source>
        <translation>Missed call alert</translation>
    </message>
    <message>
        <source>Run schedule %1</source>
        <translation>Run schedule %1</translation>
    </message>
    <message>
        <source>Run scenario %1</source>
        <translation>Run scenario %1</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Security</translation>
    </message>
    <message>
        <source>Send IR code %1</source>
        <translation>Send IR code %1</translation>
    </message>
    <message>
        <source>Wait for %1 seconds</source>
        <translation>Wait for %1 seconds</translation>
    </message>
    <message>
        <source>Toggle %1</source>
        <translation>Toggle %1</translation>
    </message>
    <message>
        <source>Turn %1 %2</source>
        <translation>Turn %1 %2</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Schedule</translation>
    </message>
    <message>
        <source>Run %1</source>
        <translation>Run %1</translation>
    </message>
    <message>
        <source>Scenario</source>
        <translation>Scenario</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>Connection error</source>
        <translation>Connection error</translation>
    </message>
    <message>
        <source>No app could open this link: %1</source>
        <translation>No app could open this link: %1</translation>
    </message>
</context>
<context>
    <name>halvo::ACCard</name>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>Controller </source>
        <translation>Controller </translation>
    </message>
    <message>
        <source>Current Value: </source>
        <translation>Current Value: </translation>
    </message>
</context>
<context>
    <name>halvo::ACEditV</name>
    <message>
        <source>The module is gone</source>
        <translation>The module is gone</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Controller Type</source>
        <translation>Controller Type</translation>
    </message>
    <message>
        <source>Measured value</source>
        <translation>Measured value</translation>
    </message>
    <message>
        <source>Select measured value</source>
        <translation>Select measured value</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>Select output</translation>
    </message>
    <message>
        <source>Output </source>
        <translation>Output </translation>
    </message>
    <message>
        <source>Controller Name</source>
        <translation>Controller Name</translation>
    </message>
    <message>
        <source>New controller</source>
        <translation>New controller</translation>
    </message>
</context>
<context>
    <name>halvo::ACsV</name>
    <message>
        <source>Advanced controllers</source>
        <translation>Advanced controllers</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this controller?</source>
        <translation>Are you sure you want to delete this controller?</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>No controllers yet</source>
        <translation>No controllers yet</translation>
    </message>
    <message>
        <source>A controller switches an output by a sensor&apos;s reading, for example a pump by the water level.</source>
        <translation>A controller switches an output by a sensor&apos;s reading, for example a pump by the water level.</translation>
    </message>
    <message>
        <source>Create your first controller</source>
        <translation>Create your first controller</translation>
    </message>
</context>
<context>
    <name>halvo::ActionEditorPage</name>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>halvo::AlertDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>halvo::AppLockSettingsSection</name>
    <message>
        <source>App lock</source>
        <translation>App lock</translation>
    </message>
    <message>
        <source>App lock is available on Android and iOS devices.</source>
        <translation>App lock is available on Android and iOS devices.</translation>
    </message>
</context>
<context>
    <name>halvo::AppUpdateGate</name>
    <message>
        <source>Update now</source>
        <translation>Update now</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>Remind me later</translation>
    </message>
    <message>
        <source>This update becomes required after %1.</source>
        <translation>This update becomes required after %1.</translation>
    </message>
    <message>
        <source>Continue for now</source>
        <translation>Continue for now</translation>
    </message>
    <message>
        <source>Installed %1 · Latest %2</source>
        <translation>Installed %1 · Latest %2</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>Contact support</translation>
    </message>
</context>
<context>
    <name>halvo::BackendConnectionIcon</name>
    <message>
        <source>Cloud connected</source>
        <translation>Cloud connected</translation>
    </message>
    <message>
        <source>Connecting to the cloud</source>
        <translation>Connecting to the cloud</translation>
    </message>
    <message>
        <source>Cloud not connected</source>
        <translation>Cloud not connected</translation>
    </message>
</context>
<context>
    <name>halvo::CAppBar2</name>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>halvo::ChannelSheetBase</name>
    <message>
        <source>This field is required</source>
        <translation>This field is required</translation>
    </message>
    <message>
        <source>Invalid bot token format</source>
        <translation>Invalid bot token format</translation>
    </message>
    <message>
        <source>Invalid URL format</source>
        <translation>Invalid URL format</translation>
    </message>
    <message>
        <source>Send Test Notification</source>
        <translation>Send Test Notification</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Test notification sent</source>
        <translation>Test notification sent</translation>
    </message>
</context>
<context>
    <name>halvo::CloudSettingsV</name>
    <message>
        <source>Internet connection is enabled, but the device account could not be checked. You can try again later.</source>
        <translation>Internet connection is enabled, but the device account could not be checked. You can try again later.</translation>
    </message>
    <message>
        <source>Device account</source>
        <translation>Device account</translation>
    </message>
    <message>
        <source>Device added to your account</source>
        <translation>Device added to your account</translation>
    </message>
    <message>
        <source>Internet connection</source>
        <translation>Internet connection</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>Device will be restricted to your local network and cannot be accessed via internet</source>
        <translation>Device will be restricted to your local network and cannot be accessed via internet</translation>
    </message>
    <message>
        <source>Internet connection is enabled</source>
        <translation>Internet connection is enabled</translation>
    </message>
    <message>
        <source>Danger zone</source>
        <translation>Danger zone</translation>
    </message>
    <message>
        <source>Delete remote access</source>
        <translation>Delete remote access</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Internet connection is enabled, but this device is not registered for account assignment. Please contact support.</source>
        <translation>Internet connection is enabled, but this device is not registered for account assignment. Please contact support.</translation>
    </message>
    <message>
        <source>Add device to your account?</source>
        <translation>Add device to your account?</translation>
    </message>
    <message>
        <source>Internet connection is enabled. Would you also like to add this device to your account for remote access and cloud features?</source>
        <translation>Internet connection is enabled. Would you also like to add this device to your account for remote access and cloud features?</translation>
    </message>
    <message>
        <source>Add to my account</source>
        <translation>Add to my account</translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>Not now</translation>
    </message>
    <message>
        <source>Internet connection is enabled, but the device could not be added to your account.</source>
        <translation>Internet connection is enabled, but the device could not be added to your account.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device is shared with your account. The owner&apos;s phone number ends in %1.</source>
        <translation>Internet connection is enabled. This device is shared with your account. The owner&apos;s phone number ends in %1.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device is shared with your account and remains owned by another account.</source>
        <translation>Internet connection is enabled. This device is shared with your account and remains owned by another account.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device belongs to an account whose phone number ends in %1, so it was not added to your account.</source>
        <translation>Internet connection is enabled. This device belongs to an account whose phone number ends in %1, so it was not added to your account.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device belongs to another account, so it was not added to your account.</source>
        <translation>Internet connection is enabled. This device belongs to another account, so it was not added to your account.</translation>
    </message>
</context>
<context>
    <name>halvo::ConfirmationDialog</name>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>halvo::ConnectivitySheet</name>
    <message>
        <source>The cellular modem is not responding.</source>
        <translation>The cellular modem is not responding.</translation>
    </message>
    <message>
        <source>No SIM card is detected.</source>
        <translation>No SIM card is detected.</translation>
    </message>
    <message>
        <source>The SIM has no network coverage.</source>
        <translation>The SIM has no network coverage.</translation>
    </message>
    <message>
        <source>The SIM has signal but no data connection — usually credit or APN.</source>
        <translation>The SIM has signal but no data connection — usually credit or APN.</translation>
    </message>
    <message>
        <source>GPRS is connected, but internet data is failing.</source>
        <translation>GPRS is connected, but internet data is failing.</translation>
    </message>
    <message>
        <source>The device cannot join its saved Wi-Fi network.</source>
        <translation>The device cannot join its saved Wi-Fi network.</translation>
    </message>
    <message>
        <source>No status reported yet</source>
        <translation>No status reported yet</translation>
    </message>
    <message>
        <source>Modem not responding</source>
        <translation>Modem not responding</translation>
    </message>
    <message>
        <source>No SIM card detected</source>
        <translation>No SIM card detected</translation>
    </message>
    <message>
        <source>Searching for a network</source>
        <translation>Searching for a network</translation>
    </message>
    <message>
        <source>Signal %1 · no data connection</source>
        <translation>Signal %1 · no data connection</translation>
    </message>
    <message>
        <source>Data connected · %1 · roaming</source>
        <translation>Data connected · %1 · roaming</translation>
    </message>
    <message>
        <source>Data connected · %1</source>
        <translation>Data connected · %1</translation>
    </message>
    <message>
        <source>Modem</source>
        <translation>Modem</translation>
    </message>
    <message>
        <source>Responding</source>
        <translation>Responding</translation>
    </message>
    <message>
        <source>Not responding</source>
        <translation>Not responding</translation>
    </message>
    <message>
        <source>SIM card</source>
        <translation>SIM card</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Not detected</source>
        <translation>Not detected</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>Registered (roaming)</source>
        <translation>Registered (roaming)</translation>
    </message>
    <message>
        <source>Registered</source>
        <translation>Registered</translation>
    </message>
    <message>
        <source>No coverage</source>
        <translation>No coverage</translation>
    </message>
    <message>
        <source>Mobile data</source>
        <translation>Mobile data</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>connected</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>not connected</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP Address</translation>
    </message>
    <message>
        <source>Assigned</source>
        <translation>Assigned</translation>
    </message>
    <message>
        <source>Not assigned</source>
        <translation>Not assigned</translation>
    </message>
    <message>
        <source>Last reported </source>
        <translation>Last reported </translation>
    </message>
    <message>
        <source>Cannot reach this device</source>
        <translation>Cannot reach this device</translation>
    </message>
    <message>
        <source>Last reported: </source>
        <translation>Last reported: </translation>
    </message>
    <message>
        <source>It is not answering over any connection.</source>
        <translation>It is not answering over any connection.</translation>
    </message>
    <message>
        <source>Reachable on this network only</source>
        <translation>Reachable on this network only</translation>
    </message>
    <message>
        <source>The device is not connected to the internet, so you will not be able to control it once you leave this Wi-Fi.</source>
        <translation>The device is not connected to the internet, so you will not be able to control it once you leave this Wi-Fi.</translation>
    </message>
    <message>
        <source>Connected directly</source>
        <translation>Connected directly</translation>
    </message>
    <message>
        <source>Your phone is talking to the device over the local network, which is the fastest path. It is also reachable over the internet.</source>
        <translation>Your phone is talking to the device over the local network, which is the fastest path. It is also reachable over the internet.</translation>
    </message>
    <message>
        <source>Connected over the internet</source>
        <translation>Connected over the internet</translation>
    </message>
    <message>
        <source>Commands travel through the cloud. Joining the same Wi-Fi as the device gives a faster, direct connection.</source>
        <translation>Commands travel through the cloud. Joining the same Wi-Fi as the device gives a faster, direct connection.</translation>
    </message>
    <message>
        <source>Connections</source>
        <translation>Connections</translation>
    </message>
    <message>
        <source>Ethernet</source>
        <translation>Ethernet</translation>
    </message>
    <message>
        <source>Wi-Fi access point</source>
        <translation>Wi-Fi access point</translation>
    </message>
    <message>
        <source>Broadcasting its own setup network</source>
        <translation>Broadcasting its own setup network</translation>
    </message>
    <message>
        <source>Wi‑Fi</source>
        <translation>Wi‑Fi</translation>
    </message>
    <message>
        <source>Local connection active; this older firmware may report Wi-Fi incorrectly</source>
        <translation>Local connection active; this older firmware may report Wi-Fi incorrectly</translation>
    </message>
    <message>
        <source>Saved network not joined</source>
        <translation>Saved network not joined</translation>
    </message>
    <message>
        <source>Cellular</source>
        <translation>Cellular</translation>
    </message>
    <message>
        <source>Reach</source>
        <translation>Reach</translation>
    </message>
    <message>
        <source>This phone to the device</source>
        <translation>This phone to the device</translation>
    </message>
    <message>
        <source>No direct connection right now</source>
        <translation>No direct connection right now</translation>
    </message>
    <message>
        <source>Direct, over your local network</source>
        <translation>Direct, over your local network</translation>
    </message>
    <message>
        <source>Not known right now</source>
        <translation>Not known right now</translation>
    </message>
    <message>
        <source>Turned off for this device</source>
        <translation>Turned off for this device</translation>
    </message>
    <message>
        <source>The device to the internet</source>
        <translation>The device to the internet</translation>
    </message>
    <message>
        <source>Not connected — no access from outside this network</source>
        <translation>Not connected — no access from outside this network</translation>
    </message>
    <message>
        <source>Connected — reachable from anywhere</source>
        <translation>Connected — reachable from anywhere</translation>
    </message>
    <message>
        <source>Cellular detail</source>
        <translation>Cellular detail</translation>
    </message>
    <message>
        <source>Things to check</source>
        <translation>Things to check</translation>
    </message>
    <message>
        <source>Make sure the device is powered on.</source>
        <translation>Make sure the device is powered on.</translation>
    </message>
    <message>
        <source>Check the device’s Wi‑Fi or Ethernet connection.</source>
        <translation>Check the device’s Wi‑Fi or Ethernet connection.</translation>
    </message>
    <message>
        <source>Verify your phone has an active internet connection.</source>
        <translation>Verify your phone has an active internet connection.</translation>
    </message>
    <message>
        <source>For direct control, connect your phone to the same Wi‑Fi network as the device.</source>
        <translation>For direct control, connect your phone to the same Wi‑Fi network as the device.</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Connected · %1% (%2)</source>
        <translation>Connected · %1% (%2)</translation>
    </message>
</context>
<context>
    <name>halvo::DeleteAccountDialog</name>
    <message>
        <source>Delete Account</source>
        <translation>Delete Account</translation>
    </message>
    <message>
        <source>Deleting your account will:</source>
        <translation>Deleting your account will:</translation>
    </message>
    <message>
        <source>• Remove your access from all devices</source>
        <translation>• Remove your access from all devices</translation>
    </message>
    <message>
        <source>• Delete all your telemetry data</source>
        <translation>• Delete all your telemetry data</translation>
    </message>
    <message>
        <source>Your account will be permanently deleted after 30 days. You can recover your account by logging in again, but you&apos;ll need to re-add your devices.</source>
        <translation>Your account will be permanently deleted after 30 days. You can recover your account by logging in again, but you&apos;ll need to re-add your devices.</translation>
    </message>
    <message>
        <source>To confirm deletion, please enter your phone number:</source>
        <translation>To confirm deletion, please enter your phone number:</translation>
    </message>
    <message>
        <source>Your phone number</source>
        <translation>Your phone number</translation>
    </message>
    <message>
        <source>Phone number does not match</source>
        <translation>Phone number does not match</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>halvo::DeviceCard</name>
    <message>
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Timed Command</source>
        <translation>Timed Command</translation>
    </message>
    <message>
        <source>Output Settings</source>
        <translation>Output Settings</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
</context>
<context>
    <name>halvo::DeviceLinkStatus</name>
    <message>
        <source>Unreachable</source>
        <translation>Unreachable</translation>
    </message>
    <message>
        <source>Local connection</source>
        <translation>Local connection</translation>
    </message>
</context>
<context>
    <name>halvo::DeviceSettingsV</name>
    <message>
        <source>Module settings</source>
        <translation>Module settings</translation>
    </message>
    <message>
        <source>Module name</source>
        <translation>Module name</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Used to identify this module in the app.</source>
        <translation>Used to identify this module in the app.</translation>
    </message>
</context>
<context>
    <name>halvo::DevicesV</name>
    <message>
        <source>Scan</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>No hidden devices.</source>
        <translation>No hidden devices.</translation>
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
        <translation>%1d</translation>
    </message>
    <message>
        <source>now</source>
        <translation>now</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>Hidden</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>connected</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Remove?</source>
        <translation>Remove?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Failed: </source>
        <translation>Failed: </translation>
    </message>
    <message>
        <source>Add by IP</source>
        <translation>Add by IP</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>My IP: </source>
        <translation>My IP: </translation>
    </message>
    <message>
        <source>Auto-scan ON</source>
        <translation>Auto-scan ON</translation>
    </message>
    <message>
        <source>Auto-scan OFF</source>
        <translation>Auto-scan OFF</translation>
    </message>
    <message>
        <source>Auto-scan disabled. Add devices manually by IP.</source>
        <translation>Auto-scan disabled. Add devices manually by IP.</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>My devices</source>
        <translation>My devices</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>Phone and device are connected to the same Wi-Fi network.</source>
        <translation>Phone and device are connected to the same Wi-Fi network.</translation>
    </message>
    <message>
        <source>No devices found.</source>
        <translation>No devices found.</translation>
    </message>
    <message>
        <source>No new devices found yet.</source>
        <translation>No new devices found yet.</translation>
    </message>
</context>
<context>
    <name>halvo::DirectRuleEditorSheet</name>
    <message>
        <source>Add phone numbers that are allowed to call the device.</source>
        <translation>Add phone numbers that are allowed to call the device.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>halvo::DrawerV</name>
    <message>
        <source>Theme</source>
        <translation>Theme</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>Contact support</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Privacy</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>Log out</translation>
    </message>
    <message>
        <source>Delete Account</source>
        <translation>Delete Account</translation>
    </message>
    <message>
        <source>VELTO</source>
        <translation>VELTO</translation>
    </message>
    <message>
        <source>App version</source>
        <translation>App version</translation>
    </message>
    <message>
        <source>User</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Sign out from this account?</source>
        <translation>Sign out from this account?</translation>
    </message>
    <message>
        <source>Your account has been successfully deleted</source>
        <translation>Your account has been successfully deleted</translation>
    </message>
    <message>
        <source>Failed to delete account. Please try again.</source>
        <translation>Failed to delete account. Please try again.</translation>
    </message>
</context>
<context>
    <name>halvo::DurationSheet</name>
    <message>
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Zero</source>
        <translation>Zero</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>halvo::EditIconDialog</name>
    <message>
        <source>Edit Card</source>
        <translation>Edit Card</translation>
    </message>
    <message>
        <source>Custom Name</source>
        <translation>Custom Name</translation>
    </message>
    <message>
        <source>Enter name</source>
        <translation>Enter name</translation>
    </message>
    <message>
        <source>Select Icon</source>
        <translation>Select Icon</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>halvo::EditorPageBase</name>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>No answer in time. Your changes are kept; try again.</source>
        <translation>No answer in time. Your changes are kept; try again.</translation>
    </message>
    <message>
        <source>Saving failed</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>Discard your changes?</source>
        <translation>Discard your changes?</translation>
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
        <translation>User</translation>
    </message>
    <message>
        <source>Entity</source>
        <translation>Entity</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>No data</translation>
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
        <translation>Remove</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Group name</source>
        <translation>Group name</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>Select item</source>
        <translation>Select item</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>Select output</translation>
    </message>
    <message>
        <source>Select input</source>
        <translation>Select input</translation>
    </message>
    <message>
        <source>Select sensor</source>
        <translation>Select sensor</translation>
    </message>
    <message>
        <source>Group name cannot be empty</source>
        <translation>Group name cannot be empty</translation>
    </message>
</context>
<context>
    <name>halvo::GroupsV</name>
    <message>
        <source>The module sent more groups than it can hold, or some numbered out of range; those are not shown</source>
        <translation>The module sent more groups than it can hold, or some numbered out of range; those are not shown</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Groups</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>No groups yet</source>
        <translation>No groups yet</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>All group numbers from 1 to 100 are in use. Delete a group to add another.</source>
        <translation>All group numbers from 1 to 100 are in use. Delete a group to add another.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete group %1?</source>
        <translation>Are you sure you want to delete group %1?</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Deleted</translation>
    </message>
</context>
<context>
    <name>halvo::HomeDeviceRecoveryNotice</name>
    <message>
        <source>One saved device needs attention</source>
        <translation>One saved device needs attention</translation>
    </message>
    <message>
        <source>%1 saved devices need attention</source>
        <translation>%1 saved devices need attention</translation>
    </message>
    <message>
        <source>Review unavailable entries in Devices.</source>
        <translation>Review unavailable entries in Devices.</translation>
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
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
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
        <translation>Save</translation>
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
        <translation>Delete</translation>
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
        <translation>If-Then Details</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>If-Then name cannot be empty</source>
        <translation>If-Then name cannot be empty</translation>
    </message>
    <message>
        <source>Change If-Then name</source>
        <translation>Change If-Then name</translation>
    </message>
    <message>
        <source>If</source>
        <translation>If</translation>
    </message>
    <message>
        <source>(any of these happen)</source>
        <translation>(any of these happen)</translation>
    </message>
    <message>
        <source>No conditions yet - add one to start.</source>
        <translation>No conditions yet - add one to start.</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>OR</translation>
    </message>
    <message>
        <source>Add another condition</source>
        <translation>Add another condition</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>Then</translation>
    </message>
    <message>
        <source>(all these actions done)</source>
        <translation>(all these actions done)</translation>
    </message>
    <message>
        <source>No actions yet - add one to define what happens.</source>
        <translation>No actions yet - add one to define what happens.</translation>
    </message>
    <message>
        <source>Add another action</source>
        <translation>Add another action</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Advanced Settings</translation>
    </message>
    <message>
        <source>Repeat actions while If stays true</source>
        <translation>Repeat actions while If stays true</translation>
    </message>
    <message>
        <source>Runs Then actions again at this interval only while the If conditions remain true.</source>
        <translation>Runs Then actions again at this interval only while the If conditions remain true.</translation>
    </message>
    <message>
        <source>and</source>
        <translation>and</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this condition?</source>
        <translation>Are you sure you want to delete this condition?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this action?</source>
        <translation>Are you sure you want to delete this action?</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>Command to security system</translation>
    </message>
    <message>
        <source>Schedule </source>
        <translation>Schedule </translation>
    </message>
    <message>
        <source>Scenario </source>
        <translation>Scenario </translation>
    </message>
    <message>
        <source>Select Schedule</source>
        <translation>Select Schedule</translation>
    </message>
    <message>
        <source>Select Scenario</source>
        <translation>Select Scenario</translation>
    </message>
    <message>
        <source>Nothing available.</source>
        <translation>Nothing available.</translation>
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
        <translation>The module is gone</translation>
    </message>
</context>
<context>
    <name>halvo::IFTTHomeV</name>
    <message>
        <source>The module sent more rules than it can hold, or some numbered out of range; those are not shown</source>
        <translation>The module sent more rules than it can hold, or some numbered out of range; those are not shown</translation>
    </message>
    <message>
        <source>If-Then Rules</source>
        <translation>If-Then Rules</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>No automations yet</source>
        <translation>No automations yet</translation>
    </message>
    <message>
        <source>Create rules that run when something happens, for example turn on a light when motion is detected.</source>
        <translation>Create rules that run when something happens, for example turn on a light when motion is detected.</translation>
    </message>
    <message>
        <source>Create your first automation</source>
        <translation>Create your first automation</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>Maximum 12 automations can be created</source>
        <translation>Maximum 12 automations can be created</translation>
    </message>
    <message>
        <source>Run this automation now?</source>
        <translation>Run this automation now?</translation>
    </message>
    <message>
        <source>Executed</source>
        <translation>Executed</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this If-Then?</source>
        <translation>Are you sure you want to delete this If-Then?</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Deleted</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenCallV</name>
    <message>
        <source>Make a call</source>
        <translation>Make a call</translation>
    </message>
    <message>
        <source>Will call</source>
        <translation>Will call</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Phone number</translation>
    </message>
    <message>
        <source>Call mode</source>
        <translation>Call mode</translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation>Keep connected</translation>
    </message>
    <message>
        <source>The device keeps the line open until you hang up. Use it when you want to listen in or talk back.</source>
        <translation>The device keeps the line open until you hang up. Use it when you want to listen in or talk back.</translation>
    </message>
    <message>
        <source>Missed call alert</source>
        <translation>Missed call alert</translation>
    </message>
    <message>
        <source>The device rings for the chosen duration, then hangs up.</source>
        <translation>The device rings for the chosen duration, then hangs up.</translation>
    </message>
    <message>
        <source>Ring duration (seconds)</source>
        <translation>Ring duration (seconds)</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>for %1 seconds</source>
        <translation>for %1 seconds</translation>
    </message>
    <message>
        <source>Chosen</source>
        <translation>Chosen</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>Please enter your phone number</translation>
    </message>
    <message>
        <source>Enter a number</source>
        <translation>Enter a number</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenNotifyV</name>
    <message>
        <source>Then Message</source>
        <translation>Then Message</translation>
    </message>
    <message>
        <source>Will push notification</source>
        <translation>Will push notification</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Auto message</source>
        <translation>Auto message</translation>
    </message>
    <message>
        <source>Device generates the message based on the trigger</source>
        <translation>Device generates the message based on the trigger</translation>
    </message>
    <message>
        <source>Type the notification message...</source>
        <translation>Type the notification message...</translation>
    </message>
    <message>
        <source>Please fill in the required fields</source>
        <translation>Please fill in the required fields</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenSelectTypeV</name>
    <message>
        <source>What to do</source>
        <translation>What to do</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>Change output status</source>
        <translation>Change output status</translation>
    </message>
    <message>
        <source>Turn an output on/off, optionally for a duration.</source>
        <translation>Turn an output on/off, optionally for a duration.</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>Command to security system</translation>
    </message>
    <message>
        <source>Arm, disarm, or change security mode.</source>
        <translation>Arm, disarm, or change security mode.</translation>
    </message>
    <message>
        <source>Automations</source>
        <translation>Automations</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>Wait before running</source>
        <translation>Wait before running</translation>
    </message>
    <message>
        <source>Run schedule</source>
        <translation>Run schedule</translation>
    </message>
    <message>
        <source>Trigger a schedule from this device.</source>
        <translation>Trigger a schedule from this device.</translation>
    </message>
    <message>
        <source>Run scenario</source>
        <translation>Run scenario</translation>
    </message>
    <message>
        <source>Run a scenario configured on this device.</source>
        <translation>Run a scenario configured on this device.</translation>
    </message>
    <message>
        <source>Send IR code</source>
        <translation>Send IR code</translation>
    </message>
    <message>
        <source>Replay a stored IR remote code.</source>
        <translation>Replay a stored IR remote code.</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Send notification</source>
        <translation>Send notification</translation>
    </message>
    <message>
        <source>Push a notification to your phone.</source>
        <translation>Push a notification to your phone.</translation>
    </message>
    <message>
        <source>Send SMS</source>
        <translation>Send SMS</translation>
    </message>
    <message>
        <source>Send a text message via the device SIM.</source>
        <translation>Send a text message via the device SIM.</translation>
    </message>
    <message>
        <source>Make a call</source>
        <translation>Make a call</translation>
    </message>
    <message>
        <source>Place a phone call via the device SIM.</source>
        <translation>Place a phone call via the device SIM.</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenSmsV</name>
    <message>
        <source>Send SMS</source>
        <translation>Send SMS</translation>
    </message>
    <message>
        <source>Will SMS to</source>
        <translation>Will SMS to</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Phone number</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Auto message</source>
        <translation>Auto message</translation>
    </message>
    <message>
        <source>Device generates the message based on the trigger</source>
        <translation>Device generates the message based on the trigger</translation>
    </message>
    <message>
        <source>Type the SMS message...</source>
        <translation>Type the SMS message...</translation>
    </message>
    <message>
        <source>Unicode</source>
        <translation>Unicode</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>Please enter your phone number</translation>
    </message>
    <message>
        <source>Please fill in the required fields</source>
        <translation>Please fill in the required fields</translation>
    </message>
    <message>
        <source>Message is too long for one SMS (%1 max).</source>
        <translation>Message is too long for one SMS (%1 max).</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenSwitchV</name>
    <message>
        <source>Set Output</source>
        <translation>Set Output</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Output </source>
        <translation>Output </translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Toggle output %1</source>
        <translation>Toggle output %1</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>for %1 seconds</source>
        <translation>for %1 seconds</translation>
    </message>
    <message>
        <source>after %1 seconds delay</source>
        <translation>after %1 seconds delay</translation>
    </message>
    <message>
        <source>When triggered</source>
        <translation>When triggered</translation>
    </message>
    <message>
        <source>No outputs available on this device.</source>
        <translation>No outputs available on this device.</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>Toggle</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Timing</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Run for</source>
        <translation>Run for</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>Wait before running</source>
        <translation>Wait before running</translation>
    </message>
    <message>
        <source>Select an output</source>
        <translation>Select an output</translation>
    </message>
    <message>
        <source>Select an action</source>
        <translation>Select an action</translation>
    </message>
</context>
<context>
    <name>halvo::IFT_ifV</name>
    <message>
        <source>If Conditions</source>
        <translation>If Conditions</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Enable any conditions below. They will all be combined with AND.</source>
        <translation>Enable any conditions below. They will all be combined with AND.</translation>
    </message>
    <message>
        <source>Input Status</source>
        <translation>Input Status</translation>
    </message>
    <message>
        <source>Input </source>
        <translation>Input </translation>
    </message>
    <message>
        <source>Output Status</source>
        <translation>Output Status</translation>
    </message>
    <message>
        <source>Output </source>
        <translation>Output </translation>
    </message>
    <message>
        <source>for at least</source>
        <translation>for at least</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Sensor </source>
        <translation>Sensor </translation>
    </message>
    <message>
        <source>greater than</source>
        <translation>greater than</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>less than</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>connected</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>disconnected</translation>
    </message>
    <message>
        <source>When internet is %1</source>
        <translation>When internet is %1</translation>
    </message>
    <message>
        <source>Internet Status</source>
        <translation>Internet Status</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>Restrict by clock and days</source>
        <translation>Restrict by clock and days</translation>
    </message>
    <message>
        <source>daily</source>
        <translation>daily</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 day</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 days</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>Inverted</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>Start Time</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>End Time</translation>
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
        <translation>Time Range</translation>
    </message>
    <message>
        <source>Security mode</source>
        <translation>Security mode</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Alarm Status</source>
        <translation>Alarm Status</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Security</translation>
    </message>
    <message>
        <source>Trigger when arm or alarm state matches</source>
        <translation>Trigger when arm or alarm state matches</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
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
        <translation>Trigger when an RF code is received</translation>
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
        <translation>Local connection required</translation>
    </message>
    <message>
        <source>Pick a state for each enabled condition.</source>
        <translation>Pick a state for each enabled condition.</translation>
    </message>
    <message>
        <source>Enter a number for each sensor threshold.</source>
        <translation>Enter a number for each sensor threshold.</translation>
    </message>
    <message>
        <source>Time range needs at least one day selected.</source>
        <translation>Time range needs at least one day selected.</translation>
    </message>
    <message>
        <source>Pick a security mode.</source>
        <translation>Pick a security mode.</translation>
    </message>
    <message>
        <source>Pick an alarm status.</source>
        <translation>Pick an alarm status.</translation>
    </message>
    <message>
        <source>Pick an RF sensor or remote.</source>
        <translation>Pick an RF sensor or remote.</translation>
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
        <translation>Refresh</translation>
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
        <translation>IR code sent</translation>
    </message>
    <message>
        <source>Save last IR code</source>
        <translation>Save last IR code</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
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
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Last received IR code</source>
        <translation>Last received IR code</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>No IR codes stored. Learn codes from IR remotes first.</source>
        <translation>No IR codes stored. Learn codes from IR remotes first.</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>Device info</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>The module sent more codes than it can hold; the first %1 are shown</source>
        <translation>The module sent more codes than it can hold; the first %1 are shown</translation>
    </message>
</context>
<context>
    <name>halvo::IpAddressDialog</name>
    <message>
        <source>IP Address</source>
        <translation>IP Address</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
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
        <translation>Welcome!</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>halvo::LegacySensorCard</name>
    <message>
        <source>Reservoir sensor</source>
        <translation>Reservoir sensor</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Distance</translation>
    </message>
</context>
<context>
    <name>halvo::ListPageBase</name>
    <message>
        <source>Nothing here yet</source>
        <translation>Nothing here yet</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Delete “%1”?</source>
        <translation>Delete “%1”?</translation>
    </message>
    <message>
        <source>That did not work</source>
        <translation>That did not work</translation>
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
        <translation>Entering Demo Mode...</translation>
    </message>
    <message>
        <source>Requesting login code</source>
        <translation>Requesting login code</translation>
    </message>
    <message>
        <source>Entering Offline Mode...</source>
        <translation>Entering Offline Mode...</translation>
    </message>
    <message>
        <source>Phone Login</source>
        <translation>Phone Login</translation>
    </message>
    <message>
        <source>Welcome!</source>
        <translation>Welcome!</translation>
    </message>
    <message>
        <source>Enter your phone number to sign in to the application.</source>
        <translation>Enter your phone number to sign in to the application.</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Phone number</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>By continuing, you agree to our </source>
        <translation>By continuing, you agree to our </translation>
    </message>
    <message>
        <source>Terms</source>
        <translation>Terms</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Privacy Policy</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>OR</translation>
    </message>
    <message>
        <source>Use Offline Mode</source>
        <translation>Use Offline Mode</translation>
    </message>
    <message>
        <source>Control devices on your local network without internet</source>
        <translation>Control devices on your local network without internet</translation>
    </message>
    <message>
        <source>Sign-in by phone is not available: the phone number rules could not be loaded. Offline mode still works.</source>
        <translation>Sign-in by phone is not available: the phone number rules could not be loaded. Offline mode still works.</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>Please enter your phone number</translation>
    </message>
    <message>
        <source>Invalid phone number</source>
        <translation>Invalid phone number</translation>
    </message>
</context>
<context>
    <name>halvo::MessagePreview</name>
    <message>
        <source>Device generates the message based on the trigger</source>
        <translation>Device generates the message based on the trigger</translation>
    </message>
    <message>
        <source>(no message)</source>
        <translation>(no message)</translation>
    </message>
</context>
<context>
    <name>halvo::ModbusSettingsV</name>
    <message>
        <source>Success</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>Modbus settings</source>
        <translation>Modbus settings</translation>
    </message>
    <message>
        <source>Modbus slave (server) settings</source>
        <translation>Modbus slave (server) settings</translation>
    </message>
    <message>
        <source>Slave ID</source>
        <translation>Slave ID</translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation>Baud rate</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDetailsV</name>
    <message>
        <source>Module</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>Please enter reservoir specifications</source>
        <translation>Please enter reservoir specifications</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>Schedules</translation>
    </message>
    <message>
        <source>If-Then</source>
        <translation>If-Then</translation>
    </message>
    <message>
        <source>Update device software</source>
        <translation>Update device software</translation>
    </message>
    <message>
        <source>To update, you must be connected to the device local Wi‑Fi network.</source>
        <translation>To update, you must be connected to the device local Wi‑Fi network.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>General settings</translation>
    </message>
    <message>
        <source>Network settings</source>
        <translation>Network settings</translation>
    </message>
    <message>
        <source>Internet connection</source>
        <translation>Internet connection</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>Set time</translation>
    </message>
    <message>
        <source>Security settings</source>
        <translation>Security settings</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>Sharing</translation>
    </message>
    <message>
        <source>Modbus server</source>
        <translation>Modbus server</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>Device info</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>To change this setting, connect to the device local Wi‑Fi</translation>
    </message>
    <message>
        <source>This device is not connected to the internet. First go to Internet Connection settings.</source>
        <translation>This device is not connected to the internet. First go to Internet Connection settings.</translation>
    </message>
    <message>
        <source>Set device time using phone time?</source>
        <translation>Set device time using phone time?</translation>
    </message>
    <message>
        <source>Device time set</source>
        <translation>Device time set</translation>
    </message>
    <message>
        <source>Failed to set time</source>
        <translation>Failed to set time</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDetailsV2</name>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>History</source>
        <translation>History</translation>
    </message>
    <message>
        <source>If-Then</source>
        <translation>If-Then</translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>Schedules</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>Scenes</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>No group</source>
        <translation>No group</translation>
    </message>
    <message>
        <source>All groups</source>
        <translation>All groups</translation>
    </message>
    <message>
        <source>Manage groups</source>
        <translation>Manage groups</translation>
    </message>
    <message>
        <source>The module sent more scenes than it can hold, or some numbered out of range; those are not shown</source>
        <translation>The module sent more scenes than it can hold, or some numbered out of range; those are not shown</translation>
    </message>
    <message>
        <source>The module sent more groups than it can hold, or some numbered out of range; those are not shown</source>
        <translation>The module sent more groups than it can hold, or some numbered out of range; those are not shown</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDinsEV</name>
    <message>
        <source>Input Settings</source>
        <translation>Input Settings</translation>
    </message>
    <message>
        <source>Input name</source>
        <translation>Input name</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Input %1 type</source>
        <translation>Input %1 type</translation>
    </message>
    <message>
        <source>Please select input type</source>
        <translation>Please select input type</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>Select output</translation>
    </message>
    <message>
        <source>No outputs added yet</source>
        <translation>No outputs added yet</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>Icon</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Saved</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDinsV</name>
    <message>
        <source>Inputs</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>No inputs available</source>
        <translation>No inputs available</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDoutsEV</name>
    <message>
        <source>Output Settings</source>
        <translation>Output Settings</translation>
    </message>
    <message>
        <source>Output name</source>
        <translation>Output name</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Startup state</source>
        <translation>Startup state</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>Inverted</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>Icon</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Saved</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleInfoV</name>
    <message>
        <source>Device info</source>
        <translation>Device info</translation>
    </message>
    <message>
        <source>%1 copied</source>
        <translation>%1 copied</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>The report could not be saved.</source>
        <translation>The report could not be saved.</translation>
    </message>
    <message>
        <source>Report saved</source>
        <translation>Report saved</translation>
    </message>
    <message>
        <source>Copy report</source>
        <translation>Copy report</translation>
    </message>
    <message>
        <source>Save report as text file</source>
        <translation>Save report as text file</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Save report</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>Hardware version</source>
        <translation>Hardware version</translation>
    </message>
    <message>
        <source>Uptime</source>
        <translation>Uptime</translation>
    </message>
    <message>
        <source>Device time</source>
        <translation>Device time</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleNetworkSettingsV</name>
    <message>
        <source>Field cannot be empty</source>
        <translation>Field cannot be empty</translation>
    </message>
    <message>
        <source>Password must be at least 8 characters</source>
        <translation>Password must be at least 8 characters</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Hide password</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>Network Name</source>
        <translation>Network Name</translation>
    </message>
    <message>
        <source>WiFi Name</source>
        <translation>WiFi Name</translation>
    </message>
    <message>
        <source>Choose a name for your network</source>
        <translation>Choose a name for your network</translation>
    </message>
    <message>
        <source>e.g. MyHomeWiFi</source>
        <translation>e.g. MyHomeWiFi</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>No password is required for this network</source>
        <translation>No password is required for this network</translation>
    </message>
    <message>
        <source>Choose a strong password (min 8 chars)</source>
        <translation>Choose a strong password (min 8 chars)</translation>
    </message>
    <message>
        <source>Enter the WiFi password</source>
        <translation>Enter the WiFi password</translation>
    </message>
    <message>
        <source>The Device will create a Wi‑Fi network named &apos;</source>
        <translation>The Device will create a Wi‑Fi network named &apos;</translation>
    </message>
    <message>
        <source>your device</source>
        <translation>your device</translation>
    </message>
    <message>
        <source>&apos;. Connect your phone to this network to access the device.</source>
        <translation>&apos;. Connect your phone to this network to access the device.</translation>
    </message>
    <message>
        <source>Device will join &apos;</source>
        <translation>Device will join &apos;</translation>
    </message>
    <message>
        <source>selected network</source>
        <translation>selected network</translation>
    </message>
    <message>
        <source>&apos; network and be accessible through your router.</source>
        <translation>&apos; network and be accessible through your router.</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Advanced Settings</translation>
    </message>
    <message>
        <source>Static IP</source>
        <translation>Static IP</translation>
    </message>
    <message>
        <source>Gateway IP</source>
        <translation>Gateway IP</translation>
    </message>
    <message>
        <source>Scanning nearby networks…</source>
        <translation>Scanning nearby networks…</translation>
    </message>
    <message>
        <source>Scan networks</source>
        <translation>Scan networks</translation>
    </message>
    <message>
        <source>Couldn’t scan networks. You can still enter the Wi-Fi name manually.</source>
        <translation>Couldn’t scan networks. You can still enter the Wi-Fi name manually.</translation>
    </message>
    <message>
        <source>No networks found. Move closer to your router and try again.</source>
        <translation>No networks found. Move closer to your router and try again.</translation>
    </message>
    <message>
        <source>Network Setup</source>
        <translation>Network Setup</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>How would you communicate with the device?</source>
        <translation>How would you communicate with the device?</translation>
    </message>
    <message>
        <source>Choose one of the options below</source>
        <translation>Choose one of the options below</translation>
    </message>
    <message>
        <source>Connect to WiFi</source>
        <translation>Connect to WiFi</translation>
    </message>
    <message>
        <source>Device will connect to your home or office WiFi</source>
        <translation>Device will connect to your home or office WiFi</translation>
    </message>
    <message>
        <source>Create Hotspot</source>
        <translation>Create Hotspot</translation>
    </message>
    <message>
        <source>Device creates its own network</source>
        <translation>Device creates its own network</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Selected</translation>
    </message>
    <message>
        <source>Password required</source>
        <translation>Password required</translation>
    </message>
    <message>
        <source>Open network</source>
        <translation>Open network</translation>
    </message>
</context>
<context>
    <name>halvo::ModulePage</name>
    <message>
        <source>This module was updated to another protocol. The page shows its last data.</source>
        <translation>This module was updated to another protocol. The page shows its last data.</translation>
    </message>
    <message>
        <source>This module is no longer in your list. The page shows its last data.</source>
        <translation>This module is no longer in your list. The page shows its last data.</translation>
    </message>
    <message>
        <source>This module cannot be reached right now. What needs it waits until it is back.</source>
        <translation>This module cannot be reached right now. What needs it waits until it is back.</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleSectionV</name>
    <message>
        <source>Outputs</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>No data</translation>
    </message>
    <message>
        <source>Update device software</source>
        <translation>Update device software</translation>
    </message>
    <message>
        <source>To update, you must be connected to the device local Wi‑Fi network.</source>
        <translation>To update, you must be connected to the device local Wi‑Fi network.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>Locations</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Last reported </source>
        <translation>Last reported </translation>
    </message>
    <message>
        <source>Cannot reach this device</source>
        <translation>Cannot reach this device</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleSettingsV</name>
    <message>
        <source>Device settings</source>
        <translation>Device settings</translation>
    </message>
    <message>
        <source>First connect the device to a router/modem</source>
        <translation>First connect the device to a router/modem</translation>
    </message>
    <message>
        <source>This device is not connected to the internet. First go to Internet Connection settings.</source>
        <translation>This device is not connected to the internet. First go to Internet Connection settings.</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleUpdateV</name>
    <message>
        <source>Update requires WiFi connection to module</source>
        <translation>Update requires WiFi connection to module</translation>
    </message>
    <message>
        <source>Update completed successfully</source>
        <translation>Update completed successfully</translation>
    </message>
    <message>
        <source>Update failed</source>
        <translation>Update failed</translation>
    </message>
    <message>
        <source>Server connection error</source>
        <translation>Server connection error</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Current version</source>
        <translation>Current version</translation>
    </message>
    <message>
        <source>Latest version</source>
        <translation>Latest version</translation>
    </message>
    <message>
        <source>Direct connection</source>
        <translation>Direct connection</translation>
    </message>
    <message>
        <source>Downloading latest firmware</source>
        <translation>Downloading latest firmware</translation>
    </message>
    <message>
        <source>Updating</source>
        <translation>Updating</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Not connected</translation>
    </message>
</context>
<context>
    <name>halvo::NewSupportTicketV</name>
    <message>
        <source>Please enter a description</source>
        <translation>Please enter a description</translation>
    </message>
    <message>
        <source>Ask for help</source>
        <translation>Ask for help</translation>
    </message>
    <message>
        <source>New conversation</source>
        <translation>New conversation</translation>
    </message>
    <message>
        <source>What can we help with?</source>
        <translation>What can we help with?</translation>
    </message>
    <message>
        <source>Your message becomes a support request you can return to at any time.</source>
        <translation>Your message becomes a support request you can return to at any time.</translation>
    </message>
    <message>
        <source>Type of help</source>
        <translation>Type of help</translation>
    </message>
    <message>
        <source>Related device (optional)</source>
        <translation>Related device (optional)</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>For example: Device goes offline every evening</source>
        <translation>For example: Device goes offline every evening</translation>
    </message>
    <message>
        <source>What happened?</source>
        <translation>What happened?</translation>
    </message>
    <message>
        <source>Tell us what you expected, what you saw, and what you already tried.</source>
        <translation>Tell us what you expected, what you saw, and what you already tried.</translation>
    </message>
    <message>
        <source>Share diagnostics with support</source>
        <translation>Share diagnostics with support</translation>
    </message>
    <message>
        <source>Includes app/platform details; configuration, state, and telemetry for all known devices; and recent app, packet, command, and connection logs. Credentials and raw packet contents are removed.</source>
        <translation>Includes app/platform details; configuration, state, and telemetry for all known devices; and recent app, packet, command, and connection logs. Credentials and raw packet contents are removed.</translation>
    </message>
    <message>
        <source>Create support request</source>
        <translation>Create support request</translation>
    </message>
    <message>
        <source>No device selected</source>
        <translation>No device selected</translation>
    </message>
    <message>
        <source>Support request created</source>
        <translation>Support request created</translation>
    </message>
    <message>
        <source>Discard your request?</source>
        <translation>Discard your request?</translation>
    </message>
</context>
<context>
    <name>halvo::NivoSettingsV</name>
    <message>
        <source>Sensor settings</source>
        <translation>Sensor settings</translation>
    </message>
    <message>
        <source>Reservoir sensor</source>
        <translation>Reservoir sensor</translation>
    </message>
    <message>
        <source>Reservoir type</source>
        <translation>Reservoir type</translation>
    </message>
    <message>
        <source>Distance when full (meters)</source>
        <translation>Distance when full (meters)</translation>
    </message>
    <message>
        <source>Distance when empty (meters)</source>
        <translation>Distance when empty (meters)</translation>
    </message>
    <message>
        <source>Reservoir volume (liters)</source>
        <translation>Reservoir volume (liters)</translation>
    </message>
    <message>
        <source>Lookup table points</source>
        <translation>Lookup table points</translation>
    </message>
    <message>
        <source>Define the relationship between sensor readings (X) and water level percentage (Y). Points are sorted.</source>
        <translation>Define the relationship between sensor readings (X) and water level percentage (Y). Points are sorted.</translation>
    </message>
    <message>
        <source>X value (sensor reading)</source>
        <translation>X value (sensor reading)</translation>
    </message>
    <message>
        <source>Y value (% level)</source>
        <translation>Y value (% level)</translation>
    </message>
    <message>
        <source>Update point</source>
        <translation>Update point</translation>
    </message>
    <message>
        <source>Add point</source>
        <translation>Add point</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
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
        <translation>Edit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Saved</translation>
    </message>
</context>
<context>
    <name>halvo::NotificationSettingsV</name>
    <message>
        <source>Notification Settings</source>
        <translation>Notification Settings</translation>
    </message>
    <message>
        <source>Alarm Siren</source>
        <translation>Alarm Siren</translation>
    </message>
    <message>
        <source>Alarm Status Change</source>
        <translation>Alarm Status Change</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Reminder</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Nobody is signed in.</source>
        <translation>Nobody is signed in.</translation>
    </message>
    <message>
        <source>Could not read this module&apos;s notification settings.</source>
        <translation>Could not read this module&apos;s notification settings.</translation>
    </message>
    <message>
        <source>The signed-in account changed. Open this screen again.</source>
        <translation>The signed-in account changed. Open this screen again.</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Saved</translation>
    </message>
</context>
<context>
    <name>halvo::NotificationSettingsV2</name>
    <message>
        <source>Notification Settings</source>
        <translation>Notification Settings</translation>
    </message>
    <message>
        <source>Current Balance</source>
        <translation>Current Balance</translation>
    </message>
    <message>
        <source>Toman</source>
        <translation>Toman</translation>
    </message>
    <message>
        <source>Add Credit</source>
        <translation>Add Credit</translation>
    </message>
    <message>
        <source>Alert Rules</source>
        <translation>Alert Rules</translation>
    </message>
    <message>
        <source>Configure which notification channels to use for each alert type. Channels marked with $ use credit.</source>
        <translation>Configure which notification channels to use for each alert type. Channels marked with $ use credit.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>halvo::OfflineModeDialog</name>
    <message>
        <source>Offline Mode</source>
        <translation>Offline Mode</translation>
    </message>
    <message>
        <source>In Offline Mode:</source>
        <translation>In Offline Mode:</translation>
    </message>
    <message>
        <source>Control devices on your local WiFi network</source>
        <translation>Control devices on your local WiFi network</translation>
    </message>
    <message>
        <source>Discover devices automatically</source>
        <translation>Discover devices automatically</translation>
    </message>
    <message>
        <source>No remote access from outside your network, LAN access only</source>
        <translation>No remote access from outside your network, LAN access only</translation>
    </message>
    <message>
        <source>No cloud features (Events, etc.)</source>
        <translation>No cloud features (Events, etc.)</translation>
    </message>
    <message>
        <source>No push notifications</source>
        <translation>No push notifications</translation>
    </message>
    <message>
        <source>You can sign in with your phone number later to enable all features.</source>
        <translation>You can sign in with your phone number later to enable all features.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Continue Offline</source>
        <translation>Continue Offline</translation>
    </message>
</context>
<context>
    <name>halvo::OutputTimelinePreview</name>
    <message>
        <source>Timing</source>
        <translation>Timing</translation>
    </message>
</context>
<context>
    <name>halvo::PhoneField</name>
    <message>
        <source>Select country</source>
        <translation>Select country</translation>
    </message>
    <message>
        <source>Country: %1</source>
        <translation>Country: %1</translation>
    </message>
</context>
<context>
    <name>halvo::PickerDialog</name>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
</context>
<context>
    <name>halvo::PinCodeVerificationV</name>
    <message>
        <source>Incorrect second password. The SMS code was accepted, but the account password did not match.</source>
        <translation>Incorrect second password. The SMS code was accepted, but the account password did not match.</translation>
    </message>
    <message>
        <source>The verification code may only contain digits</source>
        <translation>The verification code may only contain digits</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>Connection error</translation>
    </message>
    <message>
        <source>Verify Phone Number</source>
        <translation>Verify Phone Number</translation>
    </message>
    <message>
        <source>Enter verification code</source>
        <translation>Enter verification code</translation>
    </message>
    <message>
        <source>We sent the verification code to </source>
        <translation>We sent the verification code to </translation>
    </message>
    <message>
        <source>Please enter the correct verification code</source>
        <translation>Please enter the correct verification code</translation>
    </message>
    <message>
        <source>Resend verification code</source>
        <translation>Resend verification code</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>Wrong verification code</source>
        <translation>Wrong verification code</translation>
    </message>
</context>
<context>
    <name>halvo::PrivacyOptionsSheet</name>
    <message>
        <source>Privacy</source>
        <translation>Privacy</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Privacy Policy</translation>
    </message>
    <message>
        <source>Privacy Choices</source>
        <translation>Privacy Choices</translation>
    </message>
</context>
<context>
    <name>halvo::RFCodeWaitingBanner</name>
    <message>
        <source>Waiting to receive code from sensor</source>
        <translation>Waiting to receive code from sensor</translation>
    </message>
    <message>
        <source>Press a button on your sensor or remote to detect it</source>
        <translation>Press a button on your sensor or remote to detect it</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>halvo::RFConnectionErrorBanner</name>
    <message>
        <source>Module connection error. Make sure you&apos;re connected to the same WiFi network as the module.</source>
        <translation>Module connection error. Make sure you&apos;re connected to the same WiFi network as the module.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
</context>
<context>
    <name>halvo::RFSensorCard</name>
    <message>
        <source>Undefined</source>
        <translation>Undefined</translation>
    </message>
    <message>
        <source>Zone:</source>
        <translation>Zone:</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>Command:</translation>
    </message>
    <message>
        <source>Code:</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>halvo::RFSensorEditV</name>
    <message>
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Code:</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>Command Name</source>
        <translation>Command Name</translation>
    </message>
    <message>
        <source>Sensor Name</source>
        <translation>Sensor Name</translation>
    </message>
    <message>
        <source>e.g. Main Remote, Bedroom</source>
        <translation>e.g. Main Remote, Bedroom</translation>
    </message>
    <message>
        <source>e.g. Front Door, Living Room</source>
        <translation>e.g. Front Door, Living Room</translation>
    </message>
    <message>
        <source>Name cannot be empty</source>
        <translation>Name cannot be empty</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Choose when this sensor should trigger an alarm</source>
        <translation>Choose when this sensor should trigger an alarm</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>Command to security system</translation>
    </message>
    <message>
        <source>Choose what action this button will perform</source>
        <translation>Choose what action this button will perform</translation>
    </message>
    <message>
        <source>Disarm the security system</source>
        <translation>Disarm the security system</translation>
    </message>
    <message>
        <source>Edit Command</source>
        <translation>Edit Command</translation>
    </message>
    <message>
        <source>Edit Sensor</source>
        <translation>Edit Sensor</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Name must be at most 16 characters</source>
        <translation>Name must be at most 16 characters</translation>
    </message>
    <message>
        <source>Please fill in the required fields</source>
        <translation>Please fill in the required fields</translation>
    </message>
    <message>
        <source>Zone cannot be empty</source>
        <translation>Zone cannot be empty</translation>
    </message>
    <message>
        <source>Command cannot be empty</source>
        <translation>Command cannot be empty</translation>
    </message>
</context>
<context>
    <name>halvo::RFSensorsEmptyState</name>
    <message>
        <source>You haven&apos;t added any sensors yet</source>
        <translation>You haven&apos;t added any sensors yet</translation>
    </message>
    <message>
        <source>Add sensors and remotes to configure your alarm system</source>
        <translation>Add sensors and remotes to configure your alarm system</translation>
    </message>
    <message>
        <source>Add Sensor</source>
        <translation>Add Sensor</translation>
    </message>
</context>
<context>
    <name>halvo::RFSensorsV</name>
    <message>
        <source>Add Sensor</source>
        <translation>Add Sensor</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>Wireless</translation>
    </message>
    <message>
        <source>Wired</source>
        <translation>Wired</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Remote</translation>
    </message>
    <message>
        <source>This sensor was previously added with the name</source>
        <translation>This sensor was previously added with the name</translation>
    </message>
    <message>
        <source>Sensor not found</source>
        <translation>Sensor not found</translation>
    </message>
    <message>
        <source>Delete sensor?</source>
        <translation>Delete sensor?</translation>
    </message>
</context>
<context>
    <name>halvo::RedesignedOutputTile</name>
    <message>
        <source>Output </source>
        <translation>Output </translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
</context>
<context>
    <name>halvo::RuleCard</name>
    <message>
        <source>Unnamed Automation</source>
        <translation>Unnamed Automation</translation>
    </message>
    <message>
        <source>If</source>
        <translation>If</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>Then</translation>
    </message>
    <message>
        <source>No conditions</source>
        <translation>No conditions</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 more</translation>
    </message>
    <message>
        <source>No actions</source>
        <translation>No actions</translation>
    </message>
</context>
<context>
    <name>halvo::RulePickDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>halvo::SSSettingsV</name>
    <message>
        <source>Security settings</source>
        <translation>Security settings</translation>
    </message>
    <message>
        <source>Alarm Settings</source>
        <translation>Alarm Settings</translation>
    </message>
    <message>
        <source>Alarm Duration (Seconds)</source>
        <translation>Alarm Duration (Seconds)</translation>
    </message>
    <message>
        <source>Same sensor notification timeout (Seconds)</source>
        <translation>Same sensor notification timeout (Seconds)</translation>
    </message>
    <message>
        <source>Alarm Status</source>
        <translation>Alarm Status</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Saved</translation>
    </message>
</context>
<context>
    <name>halvo::SceneEditV</name>
    <message>
        <source>New Scene</source>
        <translation>New Scene</translation>
    </message>
    <message>
        <source>Scene Name</source>
        <translation>Scene Name</translation>
    </message>
    <message>
        <source>Unnamed</source>
        <translation>Unnamed</translation>
    </message>
    <message>
        <source>Scene Outputs</source>
        <translation>Scene Outputs</translation>
    </message>
    <message>
        <source>No outputs added yet</source>
        <translation>No outputs added yet</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Add Output</source>
        <translation>Add Output</translation>
    </message>
    <message>
        <source>Enter scene name</source>
        <translation>Enter scene name</translation>
    </message>
    <message>
        <source>No more outputs available</source>
        <translation>No more outputs available</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>Select output</translation>
    </message>
    <message>
        <source>Select State</source>
        <translation>Select State</translation>
    </message>
</context>
<context>
    <name>halvo::ScenesV</name>
    <message>
        <source>The module sent more scenes than it can hold, or some numbered out of range; those are not shown</source>
        <translation>The module sent more scenes than it can hold, or some numbered out of range; those are not shown</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>Scenes</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>No scenes available</source>
        <translation>No scenes available</translation>
    </message>
    <message>
        <source>Create First Scene</source>
        <translation>Create First Scene</translation>
    </message>
    <message>
        <source>All scene numbers from 1 to 100 are in use. Delete a scene to add another.</source>
        <translation>All scene numbers from 1 to 100 are in use. Delete a scene to add another.</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>Executed</source>
        <translation>Executed</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this scene?</source>
        <translation>Are you sure you want to delete this scene?</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>halvo::SchedEditV</name>
    <message>
        <source>Edit schedule</source>
        <translation>Edit schedule</translation>
    </message>
    <message>
        <source>Enter a schedule name</source>
        <translation>Enter a schedule name</translation>
    </message>
    <message>
        <source>Schedule name</source>
        <translation>Schedule name</translation>
    </message>
    <message>
        <source>Schedule type</source>
        <translation>Schedule type</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Weekly</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>Periodic</translation>
    </message>
    <message>
        <source>Days of Week</source>
        <translation>Days of Week</translation>
    </message>
    <message>
        <source>Sa</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>Su</source>
        <translation>Su</translation>
    </message>
    <message>
        <source>Mo</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tu</source>
        <translation>Tu</translation>
    </message>
    <message>
        <source>We</source>
        <translation>We</translation>
    </message>
    <message>
        <source>Th</source>
        <translation>Th</translation>
    </message>
    <message>
        <source>Fr</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>Start times</source>
        <translation>Start times</translation>
    </message>
    <message>
        <source>No start time selected</source>
        <translation>No start time selected</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Add start time</source>
        <translation>Add start time</translation>
    </message>
    <message>
        <source>Repeat every</source>
        <translation>Repeat every</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Hour</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>Second</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>Start Time</translation>
    </message>
    <message>
        <source>In %1 days, %2 hours and %3 minutes</source>
        <translation>In %1 days, %2 hours and %3 minutes</translation>
    </message>
    <message>
        <source>Time Range</source>
        <translation>Time Range</translation>
    </message>
    <message>
        <source>No time ranges</source>
        <translation>No time ranges</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>Add time range</source>
        <translation>Add time range</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>No output selected</source>
        <translation>No output selected</translation>
    </message>
    <message>
        <source>Add Output</source>
        <translation>Add Output</translation>
    </message>
    <message>
        <source>Seasonal settings</source>
        <translation>Seasonal settings</translation>
    </message>
    <message>
        <source>Adjusts watering durations seasonally</source>
        <translation>Adjusts watering durations seasonally</translation>
    </message>
    <message>
        <source>Use base durations year-round</source>
        <translation>Use base durations year-round</translation>
    </message>
    <message>
        <source>Enabled %1%</source>
        <translation>Enabled %1%</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>Sensors</translation>
    </message>
    <message>
        <source>No sensor conditions</source>
        <translation>No sensor conditions</translation>
    </message>
    <message>
        <source>greater than</source>
        <translation>greater than</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>less than</translation>
    </message>
    <message>
        <source>Add sensor condition</source>
        <translation>Add sensor condition</translation>
    </message>
    <message>
        <source>You can select at most 5 start times</source>
        <translation>You can select at most 5 start times</translation>
    </message>
    <message>
        <source>The period is too long</source>
        <translation>The period is too long</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>End Time</translation>
    </message>
    <message>
        <source>End time must be after start time</source>
        <translation>End time must be after start time</translation>
    </message>
    <message>
        <source>All outputs are already added.</source>
        <translation>All outputs are already added.</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>Output %1</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>Select output</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this output?</source>
        <translation>Are you sure you want to delete this output?</translation>
    </message>
    <message>
        <source>No more sensors available.</source>
        <translation>No more sensors available.</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>Sensor %1</translation>
    </message>
    <message>
        <source>Select sensor</source>
        <translation>Select sensor</translation>
    </message>
    <message>
        <source>Select condition</source>
        <translation>Select condition</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>The module is gone</source>
        <translation>The module is gone</translation>
    </message>
    <message>
        <source>Select days</source>
        <translation>Select days</translation>
    </message>
    <message>
        <source>Legacy v0 devices require exactly one weekly start time.</source>
        <translation>Legacy v0 devices require exactly one weekly start time.</translation>
    </message>
    <message>
        <source>Drag or press Alt+Up / Alt+Down to move</source>
        <translation>Drag or press Alt+Up / Alt+Down to move</translation>
    </message>
</context>
<context>
    <name>halvo::SchedHomeV</name>
    <message>
        <source>The module sent more schedules than it can hold, or some numbered out of range; those are not shown</source>
        <translation>The module sent more schedules than it can hold, or some numbered out of range; those are not shown</translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>Schedules</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>No schedules yet</source>
        <translation>No schedules yet</translation>
    </message>
    <message>
        <source>Create a schedule to run outputs at the times you choose, daily, weekly, or on a custom interval.</source>
        <translation>Create a schedule to run outputs at the times you choose, daily, weekly, or on a custom interval.</translation>
    </message>
    <message>
        <source>Create your first schedule</source>
        <translation>Create your first schedule</translation>
    </message>
    <message>
        <source>At most %1 schedules can be created</source>
        <translation>At most %1 schedules can be created</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>Run this schedule now?</source>
        <translation>Run this schedule now?</translation>
    </message>
    <message>
        <source>Executed</source>
        <translation>Executed</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this schedule?</source>
        <translation>Are you sure you want to delete this schedule?</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Deleted</translation>
    </message>
</context>
<context>
    <name>halvo::SchedOutputEditV</name>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Wait %1 after schedule starts</source>
        <translation>Wait %1 after schedule starts</translation>
    </message>
    <message>
        <source>Turn %1 %2</source>
        <translation>Turn %1 %2</translation>
    </message>
    <message>
        <source>Keep it %1 for %2</source>
        <translation>Keep it %1 for %2</translation>
    </message>
    <message>
        <source>Then turn it %1</source>
        <translation>Then turn it %1</translation>
    </message>
    <message>
        <source>Leave it %1 until another command changes it</source>
        <translation>Leave it %1 until another command changes it</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>When this schedule runs</source>
        <translation>When this schedule runs</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Timing</translation>
    </message>
    <message>
        <source>Duration is zero</source>
        <translation>Duration is zero</translation>
    </message>
    <message>
        <source>Action when activated</source>
        <translation>Action when activated</translation>
    </message>
    <message>
        <source>Command duration</source>
        <translation>Command duration</translation>
    </message>
    <message>
        <source>How long the command stays applied</source>
        <translation>How long the command stays applied</translation>
    </message>
    <message>
        <source>Command delay</source>
        <translation>Command delay</translation>
    </message>
    <message>
        <source>Wait after the schedule starts, before applying this output command</source>
        <translation>Wait after the schedule starts, before applying this output command</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Advanced Settings</translation>
    </message>
    <message>
        <source>Active duration</source>
        <translation>Active duration</translation>
    </message>
</context>
<context>
    <name>halvo::ScheduleClockStrip</name>
    <message>
        <source>Sync clock</source>
        <translation>Sync clock</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Check again</translation>
    </message>
</context>
<context>
    <name>halvo::SeasonalDialog</name>
    <message>
        <source>Seasonal settings</source>
        <translation>Seasonal settings</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Enabled %1%</source>
        <translation>Enabled %1%</translation>
    </message>
    <message>
        <source>Times will be adjusted according to the entered percentage</source>
        <translation>Times will be adjusted according to the entered percentage</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>Times will be applied without changes</source>
        <translation>Times will be applied without changes</translation>
    </message>
</context>
<context>
    <name>halvo::SecondPasswordDialog</name>
    <message>
        <source>Second password required</source>
        <translation>Second password required</translation>
    </message>
    <message>
        <source>SMS code accepted. This account also has a second password set for extra protection.</source>
        <translation>SMS code accepted. This account also has a second password set for extra protection.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Enter second password</source>
        <translation>Enter second password</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Password is required for this account</source>
        <translation>Password is required for this account</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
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
        <translation>Light mode</translation>
    </message>
    <message>
        <source>Dark mode</source>
        <translation>Dark mode</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>About app</source>
        <translation>About app</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>App protection</source>
        <translation>App protection</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Theme</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
</context>
<context>
    <name>halvo::ShareWithV</name>
    <message>
        <source>Sharing</source>
        <translation>Sharing</translation>
    </message>
    <message>
        <source>Module successfully shared. Restart the module to apply changes.</source>
        <translation>Module successfully shared. Restart the module to apply changes.</translation>
    </message>
    <message>
        <source>After transfer, only the new owner can access this device. Are you sure?</source>
        <translation>After transfer, only the new owner can access this device. Are you sure?</translation>
    </message>
    <message>
        <source>Are you sure you want to remove access for </source>
        <translation>Are you sure you want to remove access for </translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Share with new user</source>
        <translation>Share with new user</translation>
    </message>
    <message>
        <source>Share with</source>
        <translation>Share with</translation>
    </message>
    <message>
        <source>Transfer ownership</source>
        <translation>Transfer ownership</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Phone number</translation>
    </message>
</context>
<context>
    <name>halvo::SimUsersV</name>
    <message>
        <source>Error fetching data</source>
        <translation>Error fetching data</translation>
    </message>
    <message>
        <source>SIM users</source>
        <translation>SIM users</translation>
    </message>
    <message>
        <source>Add SIM user</source>
        <translation>Add SIM user</translation>
    </message>
    <message>
        <source>No SIM users yet</source>
        <translation>No SIM users yet</translation>
    </message>
    <message>
        <source>Add phone numbers that are allowed to call the device.</source>
        <translation>Add phone numbers that are allowed to call the device.</translation>
    </message>
    <message>
        <source>Remove SIM user </source>
        <translation>Remove SIM user </translation>
    </message>
    <message>
        <source>This phone number is already added</source>
        <translation>This phone number is already added</translation>
    </message>
</context>
<context>
    <name>halvo::SirenActiveBanner</name>
    <message>
        <source>Alarm Siren</source>
        <translation>Alarm Siren</translation>
    </message>
    <message>
        <source>Alarm active</source>
        <translation>Alarm active</translation>
    </message>
</context>
<context>
    <name>halvo::SourceBanner</name>
    <message>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
</context>
<context>
    <name>halvo::StandInPage</name>
    <message>
        <source>This page is not available yet.</source>
        <translation>This page is not available yet.</translation>
    </message>
</context>
<context>
    <name>halvo::SubModuleInputV</name>
    <message>
        <source>Input </source>
        <translation>Input </translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Inactive</translation>
    </message>
</context>
<context>
    <name>halvo::SubModuleSwitchV</name>
    <message>
        <source>Output </source>
        <translation>Output </translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
</context>
<context>
    <name>halvo::SupportEmojiPickerButton</name>
    <message>
        <source>Choose an emoji</source>
        <translation>Choose an emoji</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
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
        <translation>Contact support</translation>
    </message>
    <message>
        <source>How can we help?</source>
        <translation>How can we help?</translation>
    </message>
    <message>
        <source>Ask a question or report a problem, then follow the conversation here.</source>
        <translation>Ask a question or report a problem, then follow the conversation here.</translation>
    </message>
    <message>
        <source>Ask for help</source>
        <translation>Ask for help</translation>
    </message>
    <message>
        <source>Your message becomes a support request you can return to at any time.</source>
        <translation>Your message becomes a support request you can return to at any time.</translation>
    </message>
    <message>
        <source>Active requests</source>
        <translation>Active requests</translation>
    </message>
    <message>
        <source>Waiting for you</source>
        <translation>Waiting for you</translation>
    </message>
    <message>
        <source>My requests</source>
        <translation>My requests</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Support is unavailable</source>
        <translation>Support is unavailable</translation>
    </message>
    <message>
        <source>We could not connect to support. Please try again shortly.</source>
        <translation>We could not connect to support. Please try again shortly.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>No requests yet</source>
        <translation>No requests yet</translation>
    </message>
    <message>
        <source>Your support conversations will stay here.</source>
        <translation>Your support conversations will stay here.</translation>
    </message>
</context>
<context>
    <name>halvo::SupportTicketV</name>
    <message>
        <source>Reply</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>Write your reply…</source>
        <translation>Write your reply…</translation>
    </message>
    <message>
        <source>Delete message</source>
        <translation>Delete message</translation>
    </message>
    <message>
        <source>Delete this message from your conversation?</source>
        <translation>Delete this message from your conversation?</translation>
    </message>
    <message>
        <source>Updated device information sent</source>
        <translation>Updated device information sent</translation>
    </message>
    <message>
        <source>Support requested updated device information</source>
        <translation>Support requested updated device information</translation>
    </message>
    <message>
        <source>Complete the requested checks, then send the updated device information.</source>
        <translation>Complete the requested checks, then send the updated device information.</translation>
    </message>
    <message>
        <source>Includes app/platform details; configuration, state, and telemetry for all known devices; and recent app, packet, command, and connection logs. Credentials and raw packet contents are removed.</source>
        <translation>Includes app/platform details; configuration, state, and telemetry for all known devices; and recent app, packet, command, and connection logs. Credentials and raw packet contents are removed.</translation>
    </message>
    <message>
        <source>Share diagnostics with support</source>
        <translation>Share diagnostics with support</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>Conversation</translation>
    </message>
    <message>
        <source>You</source>
        <translation>You</translation>
    </message>
    <message>
        <source>Velto support</source>
        <translation>Velto support</translation>
    </message>
    <message>
        <source>Sending a new reply will reopen this request.</source>
        <translation>Sending a new reply will reopen this request.</translation>
    </message>
    <message>
        <source>Send reply</source>
        <translation>Send reply</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Attachments</translation>
    </message>
    <message>
        <source>No screenshots or documents attached.</source>
        <translation>No screenshots or documents attached.</translation>
    </message>
    <message>
        <source>Support request created</source>
        <translation>Support request created</translation>
    </message>
    <message>
        <source>The support team is waiting for your reply.</source>
        <translation>The support team is waiting for your reply.</translation>
    </message>
    <message>
        <source>Reopen request</source>
        <translation>Reopen request</translation>
    </message>
    <message>
        <source>Mark solved</source>
        <translation>Mark solved</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>Contact support</translation>
    </message>
    <message>
        <source>Issue resolved?</source>
        <translation>Issue resolved?</translation>
    </message>
    <message>
        <source>Support is unavailable</source>
        <translation>Support is unavailable</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>No program on this computer opens %1. Choose where to save it.</source>
        <translation>No program on this computer opens %1. Choose where to save it.</translation>
    </message>
    <message>
        <source>Save attachment</source>
        <translation>Save attachment</translation>
    </message>
    <message>
        <source>Attachment saved</source>
        <translation>Attachment saved</translation>
    </message>
    <message>
        <source>The attachment could not be saved there.</source>
        <translation>The attachment could not be saved there.</translation>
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
        <translation>Configure your Telegram bot</translation>
    </message>
    <message>
        <source>Bot Token</source>
        <translation>Bot Token</translation>
    </message>
    <message>
        <source>This field is required</source>
        <translation>This field is required</translation>
    </message>
    <message>
        <source>Chat ID</source>
        <translation>Chat ID</translation>
    </message>
    <message>
        <source>Create a bot via @BotFather on Telegram, then get your chat ID by messaging the bot and checking the updates API.</source>
        <translation>Create a bot via @BotFather on Telegram, then get your chat ID by messaging the bot and checking the updates API.</translation>
    </message>
</context>
<context>
    <name>halvo::TextDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>halvo::UserNameDialog</name>
    <message>
        <source>What should others call you?</source>
        <translation>What should others call you?</translation>
    </message>
    <message>
        <source>This name will appear to people who share devices with you and in device activity.</source>
        <translation>This name will appear to people who share devices with you and in device activity.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>Not now</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Saving...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Enter a name or choose Not now.</source>
        <translation>Enter a name or choose Not now.</translation>
    </message>
</context>
<context>
    <name>halvo::WDatePicker</name>
    <message>
        <source>Choose a date</source>
        <translation>Choose a date</translation>
    </message>
</context>
<context>
    <name>halvo::WDeviceNotFound</name>
    <message>
        <source>No new devices found yet.</source>
        <translation>No new devices found yet.</translation>
    </message>
    <message>
        <source>For faster connection, please check the following:</source>
        <translation>For faster connection, please check the following:</translation>
    </message>
    <message>
        <source>Phone and device are connected to the same Wi-Fi network.</source>
        <translation>Phone and device are connected to the same Wi-Fi network.</translation>
    </message>
    <message>
        <source>Turn off VPN temporarily.</source>
        <translation>Turn off VPN temporarily.</translation>
    </message>
    <message>
        <source>In offline mode, modules on this network appear here by themselves and are switched directly. Sign in to see your account&apos;s modules and reach them from anywhere.</source>
        <translation>In offline mode, modules on this network appear here by themselves and are switched directly. Sign in to see your account&apos;s modules and reach them from anywhere.</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Sign in</translation>
    </message>
</context>
<context>
    <name>halvo::WLastUpdate</name>
    <message>
        <source>Updated </source>
        <translation>Updated </translation>
    </message>
    <message>
        <source>Update failed</source>
        <translation>Update failed</translation>
    </message>
</context>
<context>
    <name>halvo::WNewDeviceCard</name>
    <message>
        <source>New device detected</source>
        <translation>New device detected</translation>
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
        <translation>Add</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Reject</translation>
    </message>
    <message>
        <source>The device will not be added</source>
        <translation>The device will not be added</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>You can change this later from the Devices page in the side menu.</source>
        <translation>You can change this later from the Devices page in the side menu.</translation>
    </message>
</context>
<context>
    <name>halvo::WSS_ON_OFF</name>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
</context>
<context>
    <name>halvo::WSceneCard</name>
    <message>
        <source>Scene </source>
        <translation>Scene </translation>
    </message>
</context>
<context>
    <name>halvo::WSheetFrame</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
</context>
<context>
    <name>halvo::WTextField</name>
    <message>
        <source>Enter a whole number</source>
        <translation>Enter a whole number</translation>
    </message>
    <message>
        <source>Enter a number from %1 to %2</source>
        <translation>Enter a number from %1 to %2</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as 192.168.1.20, optionally with a port</source>
        <translation>Enter an IPv4 address such as 192.168.1.20, optionally with a port</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Show</translation>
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
        <translation>Configure your webhook endpoint</translation>
    </message>
    <message>
        <source>Webhook URL</source>
        <translation>Webhook URL</translation>
    </message>
    <message>
        <source>HTTP Method</source>
        <translation>HTTP Method</translation>
    </message>
    <message>
        <source>Custom Headers (Optional)</source>
        <translation>Custom Headers (Optional)</translation>
    </message>
    <message>
        <source>Header Name</source>
        <translation>Header Name</translation>
    </message>
    <message>
        <source>Header Value</source>
        <translation>Header Value</translation>
    </message>
    <message>
        <source>Your server will receive a POST request with JSON payload containing the alert details.</source>
        <translation>Your server will receive a POST request with JSON payload containing the alert details.</translation>
    </message>
</context>
<context>
    <name>halvo::devices::DeviceCard</name>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>Hardware version</source>
        <translation>Hardware version</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
</context>
<context>
    <name>halvo::ui::AppBootstrap</name>
    <message>
        <source>No system keyring answered: module passwords and your sign-in are kept only until the app closes.</source>
        <translation>No system keyring answered: module passwords and your sign-in are kept only until the app closes.</translation>
    </message>
</context>
</TS>
