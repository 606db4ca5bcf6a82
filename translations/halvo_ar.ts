<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>ACTexts</name>
    <message>
        <source>Disabled</source>
        <translation>معطّل</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 ثانية</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 ثانية</translation>
    </message>
    <message>
        <source>Sensor </source>
        <translation>الحساس </translation>
    </message>
    <message>
        <source>Value</source>
        <translation>القيمة</translation>
    </message>
    <message>
        <source>Controller name cannot be empty</source>
        <translation>لا يمكن أن يكون اسم وحدة التحكم فارغاً</translation>
    </message>
    <message>
        <source>Sensor not selected</source>
        <translation>لم يتم اختيار حساس</translation>
    </message>
</context>
<context>
    <name>AC_t</name>
    <message>
        <source>N/A</source>
        <translation>غير متاح</translation>
    </message>
    <message>
        <source>Bang-Bang</source>
        <translation>تشغيل/إيقاف</translation>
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
        <translation>تم تشغيل الإنذار</translation>
    </message>
    <message>
        <source>Alarm Armed</source>
        <translation>تم تفعيل الإنذار</translation>
    </message>
    <message>
        <source>Alarm Disarmed</source>
        <translation>تم إلغاء تفعيل الإنذار</translation>
    </message>
    <message>
        <source>Run schedule</source>
        <translation>تشغيل الجدول</translation>
    </message>
    <message>
        <source>Push Notification</source>
        <translation>إشعار فوري</translation>
    </message>
    <message>
        <source>Instant alerts to your phone</source>
        <translation>تنبيهات فورية إلى هاتفك</translation>
    </message>
    <message>
        <source>Cloud SMS</source>
        <translation>رسالة نصية سحابية</translation>
    </message>
    <message>
        <source>SMS via cloud server (uses credit)</source>
        <translation>رسالة نصية عبر الخادم السحابي (تستهلك الرصيد)</translation>
    </message>
    <message>
        <source>Cloud Call</source>
        <translation>مكالمة سحابية</translation>
    </message>
    <message>
        <source>Voice call via cloud server (uses credit)</source>
        <translation>مكالمة صوتية عبر الخادم السحابي (تستهلك الرصيد)</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>رسالة نصية</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>مكالمة</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>لتغيير هذا الإعداد، اتصل بشبكة Wi‑Fi المحلية للجهاز</translation>
    </message>
    <message>
        <source>Error saving changes</source>
        <translation>خطأ في حفظ التغييرات</translation>
    </message>
</context>
<context>
    <name>AppLocalizations</name>
    <message>
        <source>ID</source>
        <translation>المعرّف</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>اتصال</translation>
    </message>
    <message>
        <source>Bang-Bang</source>
        <translation>تشغيل/إيقاف</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>غير متاح</translation>
    </message>
</context>
<context>
    <name>CardMenu</name>
    <message>
        <source>Run once</source>
        <translation>تشغيل مرة واحدة</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>تعديل</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
</context>
<context>
    <name>CommunicationService</name>
    <message>
        <source>Connection error</source>
        <translation>خطأ في الاتصال</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>خطأ في إرسال البيانات</translation>
    </message>
</context>
<context>
    <name>DevCrashBadge</name>
    <message>
        <source>Crash reported: %1</source>
        <translation>تم الإبلاغ عن تعطل: %1</translation>
    </message>
</context>
<context>
    <name>EventActor</name>
    <message>
        <source>Android app</source>
        <translation>تطبيق أندرويد</translation>
    </message>
    <message>
        <source>iOS app</source>
        <translation>تطبيق iOS</translation>
    </message>
    <message>
        <source>Windows app</source>
        <translation>تطبيق ويندوز</translation>
    </message>
    <message>
        <source>Web app</source>
        <translation>تطبيق الويب</translation>
    </message>
    <message>
        <source>App</source>
        <translation>التطبيق</translation>
    </message>
    <message>
        <source>Local connection</source>
        <translation>اتصال محلي</translation>
    </message>
    <message>
        <source>Remote connection</source>
        <translation>اتصال عن بُعد</translation>
    </message>
    <message>
        <source>Local web interface</source>
        <translation>واجهة الويب المحلية</translation>
    </message>
    <message>
        <source>RF remote</source>
        <translation>جهاز تحكم RF</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>الجدول</translation>
    </message>
    <message>
        <source>Physical input</source>
        <translation>مدخل فعلي</translation>
    </message>
    <message>
        <source>Automatic control</source>
        <translation>التحكم التلقائي</translation>
    </message>
    <message>
        <source>System</source>
        <translation>النظام</translation>
    </message>
</context>
<context>
    <name>GroupEditV</name>
    <message>
        <source>Input %1</source>
        <translation>المدخل %1</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>الحساس %1</translation>
    </message>
</context>
<context>
    <name>Handlers</name>
    <message>
        <source>Error sending data</source>
        <translation>خطأ في إرسال البيانات</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>تم الحذف</translation>
    </message>
    <message>
        <source>Executed</source>
        <translation>تم التنفيذ</translation>
    </message>
    <message>
        <source>Not implemented</source>
        <translation>غير متاح</translation>
    </message>
    <message>
        <source>Saved, restarting...</source>
        <translation>تم الحفظ، جارٍ إعادة التشغيل...</translation>
    </message>
    <message>
        <source>This will remove your remote access to %1 from VELTO servers and delete this device&apos;s local cache from this app. Restoring access may require being physically near the device and adding it again. Continue?</source>
        <translation>سيؤدي هذا إلى إزالة وصولك عن بُعد إلى %1 من خوادم VELTO وحذف البيانات المحلية لهذا الجهاز من هذا التطبيق. قد تتطلب استعادة الوصول أن تكون بالقرب من الجهاز وإضافته مرة أخرى. هل تريد المتابعة؟</translation>
    </message>
    <message>
        <source>Remove?</source>
        <translation>إزالة؟</translation>
    </message>
    <message>
        <source>Unable to send data to module</source>
        <translation>تعذّر إرسال البيانات إلى الوحدة</translation>
    </message>
    <message>
        <source>The module&apos;s settings are not known yet. Wait until it has been reached once.</source>
        <translation>إعدادات الوحدة غير معروفة بعد. انتظر حتى يتم الوصول إليها مرة واحدة.</translation>
    </message>
    <message>
        <source>The module&apos;s settings can be changed only on its local network.</source>
        <translation>لا يمكن تغيير إعدادات الوحدة إلا على شبكتها المحلية.</translation>
    </message>
    <message>
        <source>Failed to save settings</source>
        <translation>فشل حفظ الإعدادات</translation>
    </message>
    <message>
        <source>Error configuring module</source>
        <translation>خطأ في تهيئة الوحدة</translation>
    </message>
    <message>
        <source>Failed to set time</source>
        <translation>فشل ضبط الوقت</translation>
    </message>
    <message>
        <source>Deleted from this app, but remote access was not removed from the servers.</source>
        <translation>تم الحذف من هذا التطبيق، لكن لم تتم إزالة الوصول عن بُعد من الخوادم.</translation>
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
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>غير متاح</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>الجهاز</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>القيمة</translation>
    </message>
    <message>
        <source>Raw samples</source>
        <translation>Raw samples</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
</context>
<context>
    <name>IfBase</name>
    <message>
        <source>Sat</source>
        <translation>السبت</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>الأحد</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>الاثنين</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>الثلاثاء</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>الأربعاء</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>الخميس</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>الجمعة</translation>
    </message>
    <message>
        <source>For more than %1 seconds </source>
        <translation>لأكثر من %1 ثانية </translation>
    </message>
    <message>
        <source>Invalid type</source>
        <translation>نوع غير صالح</translation>
    </message>
    <message>
        <source>more than</source>
        <translation>أكثر من</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>أقل من</translation>
    </message>
    <message>
        <source>on</source>
        <translation>مُشغّل</translation>
    </message>
    <message>
        <source>off</source>
        <translation>مُطفأ</translation>
    </message>
    <message>
        <source>Input %1 was %2 </source>
        <translation>كان المدخل %1 %2 </translation>
    </message>
    <message>
        <source>Output %1 was %2 </source>
        <translation>كان المخرج %1 %2 </translation>
    </message>
    <message>
        <source>Temperature is %1 %2</source>
        <translation>درجة الحرارة %1 %2</translation>
    </message>
    <message>
        <source>Humidity is %1 %2</source>
        <translation>الرطوبة %1 %2</translation>
    </message>
    <message>
        <source>Level meter is %1 %2</source>
        <translation>مقياس المستوى %1 %2</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>الحساس %1</translation>
    </message>
    <message>
        <source>%1 %2 is %3 %4</source>
        <translation>%2 %1 %3 %4</translation>
    </message>
    <message>
        <source>Internet is connected</source>
        <translation>الإنترنت متصل</translation>
    </message>
    <message>
        <source>Internet is not connected</source>
        <translation>الإنترنت غير متصل</translation>
    </message>
    <message>
        <source>Security mode is %1</source>
        <translation>وضع الأمان %1</translation>
    </message>
    <message>
        <source>Security runtime is %1</source>
        <translation>حالة تشغيل الأمان %1</translation>
    </message>
    <message>
        <source>Time is NOT between %1 and %2 on %3</source>
        <translation>الوقت ليس بين %1 و%2 في %3</translation>
    </message>
    <message>
        <source>Time is between %1 and %2 on %3</source>
        <translation>الوقت بين %1 و%2 في %3</translation>
    </message>
    <message>
        <source>RF %1 triggered</source>
        <translation>تم تشغيل RF %1</translation>
    </message>
    <message>
        <source>RF remote code %1 received</source>
        <translation>تم استلام رمز جهاز التحكم RF %1</translation>
    </message>
    <message>
        <source>RF trigger</source>
        <translation>مشغّل RF</translation>
    </message>
    <message>
        <source>IR remote code #%1 received</source>
        <translation>تم استلام رمز جهاز التحكم IR #%1</translation>
    </message>
    <message>
        <source>IR remote hash %1 received</source>
        <translation>تم استلام بصمة جهاز التحكم IR %1</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>المدخل</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>المخرج</translation>
    </message>
    <message>
        <source>%1 was %2 </source>
        <translation>كان %1 %2 </translation>
    </message>
    <message>
        <source>%1 is %2 %3</source>
        <translation>%1 %2 %3</translation>
    </message>
    <message>
        <source>Time is NOT between %1 and %2, every day</source>
        <translation>الوقت ليس بين %1 و%2 كل يوم</translation>
    </message>
    <message>
        <source>Time is between %1 and %2, every day</source>
        <translation>الوقت بين %1 و%2 كل يوم</translation>
    </message>
</context>
<context>
    <name>LatestChangesService</name>
    <message>
        <source>A new version of the app has been released.</source>
        <translation>تم إصدار نسخة جديدة من التطبيق.</translation>
    </message>
    <message>
        <source>To update the current apps, upgrade your module from the Update section to a version higher than 3.10.</source>
        <translation>لتحديث التطبيقات الحالية، قم بترقية وحدتك من قسم التحديث إلى إصدار أعلى من 3.10.</translation>
    </message>
    <message>
        <source>If you can&apos;t update the module, download app version 3.00.30 from the website.</source>
        <translation>إذا لم تتمكن من تحديث الوحدة، فقم بتنزيل إصدار التطبيق 3.00.30 من الموقع.</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>تحديث</translation>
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
        <translation>خطأ في الاتصال</translation>
    </message>
    <message>
        <source>Enter slave ID</source>
        <translation>أدخل معرّف Slave</translation>
    </message>
    <message>
        <source>Slave ID must be numeric</source>
        <translation>يجب أن يكون معرّف Slave رقمًا</translation>
    </message>
    <message>
        <source>Slave ID must be positive</source>
        <translation>يجب أن يكون معرّف Slave موجبًا</translation>
    </message>
    <message>
        <source>Enter baud rate</source>
        <translation>أدخل معدل الباود</translation>
    </message>
    <message>
        <source>Baud rate must be numeric</source>
        <translation>يجب أن يكون معدل الباود رقمًا</translation>
    </message>
    <message>
        <source>Baud rate must be at least 9600</source>
        <translation>يجب ألا يقل معدل الباود عن 9600</translation>
    </message>
</context>
<context>
    <name>ModuleCardCommands</name>
    <message>
        <source>Error sending data</source>
        <translation>خطأ في إرسال البيانات</translation>
    </message>
</context>
<context>
    <name>ModuleDinsEV</name>
    <message>
        <source>Detached</source>
        <translation>منفصل</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>حافة</translation>
    </message>
    <message>
        <source>Momentary</source>
        <translation>لحظي</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>تبديل</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>المخرج %1</translation>
    </message>
</context>
<context>
    <name>ModuleDoutsEV</name>
    <message>
        <source>Turn Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Keep last state</source>
        <translation>الإبقاء على الحالة الأخيرة</translation>
    </message>
    <message>
        <source>Startup state</source>
        <translation>الحالة عند بدء التشغيل</translation>
    </message>
</context>
<context>
    <name>ModuleEvent</name>
    <message>
        <source>Output %1</source>
        <translation>المخرج %1</translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Input %1 became Active</source>
        <translation>أصبح المدخل %1 نشطًا</translation>
    </message>
    <message>
        <source>Input %1 became Inactive</source>
        <translation>أصبح المدخل %1 غير نشط</translation>
    </message>
    <message>
        <source>Device booted</source>
        <translation>تم إقلاع الجهاز</translation>
    </message>
    <message>
        <source>Device rebooted</source>
        <translation>تمت إعادة تشغيل الجهاز</translation>
    </message>
    <message>
        <source>Device online</source>
        <translation>الجهاز متصل</translation>
    </message>
    <message>
        <source>Device offline</source>
        <translation>الجهاز غير متصل</translation>
    </message>
    <message>
        <source>Schedule %1 executed</source>
        <translation>تم تنفيذ الجدول %1</translation>
    </message>
    <message>
        <source>IFTTT task executed</source>
        <translation>تم تنفيذ مهمة IFTTT</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>المشاهد</translation>
    </message>
    <message>
        <source>Alarm armed</source>
        <translation>تم تفعيل الإنذار</translation>
    </message>
    <message>
        <source>Alarm disarmed</source>
        <translation>تم إلغاء تفعيل الإنذار</translation>
    </message>
    <message>
        <source>Zone %1 triggered</source>
        <translation>تم تشغيل المنطقة %1</translation>
    </message>
    <message>
        <source>Siren on</source>
        <translation>تم تشغيل صفارة الإنذار</translation>
    </message>
    <message>
        <source>Siren off</source>
        <translation>تم إيقاف صفارة الإنذار</translation>
    </message>
    <message>
        <source>All</source>
        <translation>الكل</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>الأمان</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>البرنامج</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>النشاط</translation>
    </message>
    <message>
        <source>System</source>
        <translation>النظام</translation>
    </message>
</context>
<context>
    <name>ModuleInfoV</name>
    <message>
        <source>connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>غير قابل للوصول</translation>
    </message>
    <message>
        <source>Wi‑Fi</source>
        <translation>Wi‑Fi</translation>
    </message>
    <message>
        <source>Local connection active; this older firmware may report Wi-Fi incorrectly</source>
        <translation>الاتصال المحلي نشط؛ قد يبلّغ هذا البرنامج الثابت القديم عن Wi-Fi بشكل غير صحيح</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>غير متصل</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>الإنترنت</translation>
    </message>
    <message>
        <source>Not known right now</source>
        <translation>غير معروف حاليًا</translation>
    </message>
    <message>
        <source>Local connection</source>
        <translation>الاتصال المحلي</translation>
    </message>
    <message>
        <source>Local IP</source>
        <translation>IP المحلي</translation>
    </message>
    <message>
        <source>MAC</source>
        <translation>MAC</translation>
    </message>
    <message>
        <source>GPRS is connected, but internet data is failing.</source>
        <translation>GPRS متصل، لكن بيانات الإنترنت لا تعمل.</translation>
    </message>
</context>
<context>
    <name>ModuleSettingsV</name>
    <message>
        <source>General settings</source>
        <translation>الإعدادات العامة</translation>
    </message>
    <message>
        <source>Network settings</source>
        <translation>إعدادات الشبكة</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>المدخلات</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>الإشعارات</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>الأحداث</translation>
    </message>
    <message>
        <source>Internet connection</source>
        <translation>الاتصال بالإنترنت</translation>
    </message>
    <message>
        <source>MQTT settings</source>
        <translation>إعدادات MQTT</translation>
    </message>
    <message>
        <source>Modbus server</source>
        <translation>خادم Modbus</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>المشاركة</translation>
    </message>
    <message>
        <source>Security settings</source>
        <translation>إعدادات الأمان</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>المشاهد</translation>
    </message>
    <message>
        <source>Advanced controllers</source>
        <translation>وحدات التحكم المتقدمة</translation>
    </message>
    <message>
        <source>IR remotes</source>
        <translation>IR remotes</translation>
    </message>
    <message>
        <source>SIM users</source>
        <translation>مستخدمو SIM</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>ضبط الوقت</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>معلومات الجهاز</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>General</source>
        <translation>عام</translation>
    </message>
    <message>
        <source>Connectivity</source>
        <translation>الاتصال</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>الأمان</translation>
    </message>
    <message>
        <source>Automation</source>
        <translation>الأتمتة</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>الجهاز</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>غير قابل للوصول</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>لتغيير هذا الإعداد، اتصل بشبكة Wi‑Fi المحلية للجهاز</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>خطأ في الاتصال</translation>
    </message>
    <message>
        <source>Set device time using phone time?</source>
        <translation>ضبط وقت الجهاز باستخدام وقت الهاتف؟</translation>
    </message>
    <message>
        <source>Device time set</source>
        <translation>تم ضبط وقت الجهاز</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
</context>
<context>
    <name>NivoSettingsV</name>
    <message>
        <source>Cubic</source>
        <translation>مكعب</translation>
    </message>
    <message>
        <source>Vertical cylinder</source>
        <translation>أسطوانة عمودية</translation>
    </message>
    <message>
        <source>Horizontal cylinder</source>
        <translation>أسطوانة أفقية</translation>
    </message>
    <message>
        <source>Lookup table</source>
        <translation>جدول القيم</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>غير معروف</translation>
    </message>
</context>
<context>
    <name>OutputTimelinePreview</name>
    <message>
        <source>Output %1</source>
        <translation>المخرج %1</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
</context>
<context>
    <name>RFSensorEditV</name>
    <message>
        <source>Sensor is disabled and will not trigger alarms</source>
        <translation>الحساس معطل ولن يطلق الإنذار</translation>
    </message>
</context>
<context>
    <name>ReplyError</name>
    <message>
        <source>Connection error</source>
        <translation>خطأ في الاتصال</translation>
    </message>
</context>
<context>
    <name>SSRemoteAction</name>
    <message>
        <source>None</source>
        <translation>لا شيء</translation>
    </message>
    <message>
        <source>Disarm</source>
        <translation>إلغاء التسليح</translation>
    </message>
</context>
<context>
    <name>SSRuntimeState</name>
    <message>
        <source>Idle</source>
        <translation>خامل</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>إنذار</translation>
    </message>
    <message>
        <source>Trouble</source>
        <translation>عطل</translation>
    </message>
</context>
<context>
    <name>SSSensor</name>
    <message>
        <source>Unnamed</source>
        <translation>بدون اسم</translation>
    </message>
</context>
<context>
    <name>SSSensorType</name>
    <message>
        <source>Wired</source>
        <translation>سلكي</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>لاسلكي</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>جهاز تحكم</translation>
    </message>
    <message>
        <source>Connected via cable to the module input</source>
        <translation>متصل بكابل بمدخل الوحدة</translation>
    </message>
    <message>
        <source>RF wireless sensor (433MHz)</source>
        <translation>حساس لاسلكي RF (433MHz)</translation>
    </message>
    <message>
        <source>RF remote control for arming/disarming</source>
        <translation>جهاز تحكم RF للتسليح وإلغاء التسليح</translation>
    </message>
</context>
<context>
    <name>SSSensorZone</name>
    <message>
        <source>Unknown</source>
        <translation>غير معروف</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
</context>
<context>
    <name>SSSettingsV</name>
    <message>
        <source>Error setting module</source>
        <translation>خطأ في ضبط الوحدة</translation>
    </message>
    <message>
        <source>Error getting information</source>
        <translation>خطأ في جلب المعلومات</translation>
    </message>
</context>
<context>
    <name>SSState</name>
    <message>
        <source>Unknown</source>
        <translation>غير معروف</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Away</source>
        <translation>خارج المنزل</translation>
    </message>
    <message>
        <source>Stay</source>
        <translation>في المنزل</translation>
    </message>
    <message>
        <source>Night</source>
        <translation>ليلي</translation>
    </message>
</context>
<context>
    <name>SceneEditV</name>
    <message>
        <source>Output %1</source>
        <translation>المخرج %1</translation>
    </message>
</context>
<context>
    <name>SchedEditV</name>
    <message>
        <source>Select time</source>
        <translation>اختر الوقت</translation>
    </message>
    <message>
        <source>Pick a date within a year</source>
        <translation>اختر تاريخًا خلال عام</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>وقت البدء</translation>
    </message>
</context>
<context>
    <name>ScheduleCard</name>
    <message>
        <source>Schedule %1</source>
        <translation>الجدول %1</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>أسبوعي</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>دوري</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>اليوم</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>غدًا</translation>
    </message>
    <message>
        <source>Next run unavailable</source>
        <translation>التشغيل التالي غير متاح</translation>
    </message>
    <message>
        <source>Next run: %1 at %2</source>
        <translation>التشغيل التالي: %1 الساعة %2</translation>
    </message>
    <message>
        <source>Next scheduled time: %1 at %2</source>
        <translation>الموعد المجدول التالي: %1 الساعة %2</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>متوقف مؤقتًا</translation>
    </message>
    <message>
        <source>Schedule setup is incomplete</source>
        <translation>إعداد الجدول غير مكتمل</translation>
    </message>
    <message>
        <source>No run matches the current time windows</source>
        <translation>لا يوجد تشغيل يطابق النوافذ الزمنية الحالية</translation>
    </message>
    <message>
        <source>in %1</source>
        <translation>بعد %1</translation>
    </message>
    <message>
        <source>Set for %1 device time</source>
        <translation>مضبوط على %1 بتوقيت الجهاز</translation>
    </message>
    <message>
        <source>Select days</source>
        <translation>اختر الأيام</translation>
    </message>
    <message>
        <source>No start time selected</source>
        <translation>لم يتم اختيار وقت بدء</translation>
    </message>
    <message>
        <source>Every %1</source>
        <translation>كل %1</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 أخرى</translation>
    </message>
    <message>
        <source>%1 Output</source>
        <translation>%1 مخرج</translation>
    </message>
    <message>
        <source>%1 Outputs</source>
        <translation>%1 مخارج</translation>
    </message>
</context>
<context>
    <name>ScheduleClockStrip</name>
    <message>
        <source>Connect to the same Wi-Fi as the device to sync its clock.</source>
        <translation>اتصل بنفس شبكة Wi-Fi التي يتصل بها الجهاز لمزامنة ساعته.</translation>
    </message>
    <message>
        <source>Set device time using phone time?</source>
        <translation>ضبط وقت الجهاز حسب وقت الهاتف؟</translation>
    </message>
    <message>
        <source>Device clock updated</source>
        <translation>تم تحديث ساعة الجهاز</translation>
    </message>
    <message>
        <source>Failed to set time</source>
        <translation>تعذّر ضبط الوقت</translation>
    </message>
    <message>
        <source>Device time is not set</source>
        <translation>وقت الجهاز غير مضبوط</translation>
    </message>
    <message>
        <source>Schedules will not run until the device clock is set.</source>
        <translation>لن تعمل الجداول حتى يتم ضبط ساعة الجهاز.</translation>
    </message>
    <message>
        <source>Device time needs checking</source>
        <translation>وقت الجهاز يحتاج إلى تحقق</translation>
    </message>
    <message>
        <source>The last clock reading is too old to predict the next run.</source>
        <translation>آخر قراءة للساعة قديمة جدًا لتوقع التشغيل التالي.</translation>
    </message>
    <message>
        <source>Device time is unavailable</source>
        <translation>وقت الجهاز غير متاح</translation>
    </message>
    <message>
        <source>This device has not reported a usable clock reading.</source>
        <translation>لم يبلّغ هذا الجهاز عن قراءة ساعة صالحة.</translation>
    </message>
    <message>
        <source>Device clock is %1 fast</source>
        <translation>ساعة الجهاز متقدمة %1</translation>
    </message>
    <message>
        <source>Device clock is %1 slow</source>
        <translation>ساعة الجهاز متأخرة %1</translation>
    </message>
    <message>
        <source>Schedules will run based on the device clock.</source>
        <translation>ستعمل الجداول وفق ساعة الجهاز.</translation>
    </message>
    <message>
        <source>Device time zone is unavailable</source>
        <translation>المنطقة الزمنية للجهاز غير متاحة</translation>
    </message>
    <message>
        <source>The device has not reported the time zone needed to predict scheduled runs.</source>
        <translation>لم يبلّغ الجهاز عن المنطقة الزمنية اللازمة لتوقع التشغيلات المجدولة.</translation>
    </message>
    <message>
        <source>Device and phone use different time zones</source>
        <translation>الجهاز والهاتف في منطقتين زمنيتين مختلفتين</translation>
    </message>
    <message>
        <source>Schedules use device time (%1); your phone uses %2.</source>
        <translation>تستخدم الجداول وقت الجهاز (%1)؛ ويستخدم هاتفك %2.</translation>
    </message>
</context>
<context>
    <name>ScheduleM</name>
    <message>
        <source>Sa</source>
        <translation>س</translation>
    </message>
    <message>
        <source>Su</source>
        <translation>ح</translation>
    </message>
    <message>
        <source>Mo</source>
        <translation>ن</translation>
    </message>
    <message>
        <source>Tu</source>
        <translation>ث</translation>
    </message>
    <message>
        <source>We</source>
        <translation>ر</translation>
    </message>
    <message>
        <source>Th</source>
        <translation>خ</translation>
    </message>
    <message>
        <source>Fr</source>
        <translation>ج</translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>%1 min %2</source>
        <translation>%2 لمدة %1 دقيقة</translation>
    </message>
    <message>
        <source>After %1, %2 %3</source>
        <translation>بعد %1، %3 لمدة %2</translation>
    </message>
    <message>
        <source>Select days</source>
        <translation>اختر الأيام</translation>
    </message>
    <message>
        <source>Select times</source>
        <translation>اختر الأوقات</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 يوم</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 أيام</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 ساعة</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 ساعات</translation>
    </message>
    <message>
        <source>1 minute</source>
        <translation>1 دقيقة</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 دقائق</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 ثانية</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 ثوانٍ</translation>
    </message>
    <message>
        <source>and</source>
        <translation>و</translation>
    </message>
</context>
<context>
    <name>SelectWiredInputDialog</name>
    <message>
        <source>Select input</source>
        <translation>اختيار المدخل</translation>
    </message>
    <message>
        <source>Select which wired input to use for this sensor</source>
        <translation>اختر المدخل السلكي لهذا الحساس</translation>
    </message>
    <message>
        <source>Input </source>
        <translation>مدخل </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>اختيار</translation>
    </message>
</context>
<context>
    <name>SensorCard</name>
    <message>
        <source>No data</source>
        <translation>لا توجد بيانات</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Temperature &amp; Humidity</source>
        <translation>الحرارة والرطوبة</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>الحرارة</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>الرطوبة</translation>
    </message>
</context>
<context>
    <name>SensorCardUtils</name>
    <message>
        <source>Unknown</source>
        <translation>غير معروف</translation>
    </message>
    <message>
        <source>not current</source>
        <translation>غير محدَّث</translation>
    </message>
</context>
<context>
    <name>SensorState2</name>
    <message>
        <source>Remote Err</source>
        <translation>خطأ عن بُعد</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطأ</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>غير متصل</translation>
    </message>
    <message>
        <source>Not Found</source>
        <translation>غير موجود</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>غير معروف</translation>
    </message>
</context>
<context>
    <name>SensorTypeDialog</name>
    <message>
        <source>Input type</source>
        <translation>نوع المدخل</translation>
    </message>
    <message>
        <source>Choose the type of sensor you want to add</source>
        <translation>اختر نوع الحساس الذي تريد إضافته</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>SensorType_t</name>
    <message>
        <source>Unknown</source>
        <translation>غير معروف</translation>
    </message>
    <message>
        <source>Temperature &amp; Humidity</source>
        <translation>الحرارة والرطوبة</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>الحرارة</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>الرطوبة</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>المسافة</translation>
    </message>
    <message>
        <source>Liter</source>
        <translation>لتر</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>اختبار</translation>
    </message>
    <message>
        <source>Water level</source>
        <translation>مستوى الماء</translation>
    </message>
    <message>
        <source>Level sensor power</source>
        <translation>طاقة حساس المستوى</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>The module did not answer in time.</source>
        <translation>لم تستجب الوحدة في الوقت المحدد.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>تجاهل</translation>
    </message>
</context>
<context>
    <name>SimUsersV</name>
    <message>
        <source>Edit</source>
        <translation>تعديل</translation>
    </message>
    <message>
        <source>Add SIM user</source>
        <translation>إضافة مستخدم SIM</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>اختياري</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>رقم الهاتف</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>يرجى إدخال رقم هاتفك</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>إزالة</translation>
    </message>
</context>
<context>
    <name>Support</name>
    <message>
        <source>Received</source>
        <translation>تم الاستلام</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>قيد المعالجة</translation>
    </message>
    <message>
        <source>Waiting for you</source>
        <translation>بانتظارك</translation>
    </message>
    <message>
        <source>Resolved</source>
        <translation>تم الحل</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>مغلق</translation>
    </message>
    <message>
        <source>Account and access</source>
        <translation>الحساب والوصول</translation>
    </message>
    <message>
        <source>App or website</source>
        <translation>التطبيق أو الموقع</translation>
    </message>
    <message>
        <source>Connectivity</source>
        <translation>الاتصال</translation>
    </message>
    <message>
        <source>Device problem</source>
        <translation>مشكلة في الجهاز</translation>
    </message>
    <message>
        <source>General help</source>
        <translation>مساعدة عامة</translation>
    </message>
</context>
<context>
    <name>ThenBase</name>
    <message>
        <source>Output</source>
        <translation>المخرج</translation>
    </message>
    <message>
        <source>Toggle output %1</source>
        <translation>تبديل المخرج %1</translation>
    </message>
    <message>
        <source>Turn output %1 %2</source>
        <translation>تحويل المخرج %1 إلى %2</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source> for %1 seconds</source>
        <translation> لمدة %1 ثانية</translation>
    </message>
    <message>
        <source> after %1 seconds delay</source>
        <translation> بعد تأخير %1 ثانية</translation>
    </message>
    <message>
        <source>Auto message</source>
        <translation>رسالة تلقائية</translation>
    </message>
    <message>
        <source>Send notification</source>
        <translation>إرسال إشعار</translation>
    </message>
    <message>
        <source>Send SMS to %1</source>
        <translation>إرسال رسالة نصية إلى %1</translation>
    </message>
    <message>
        <source>Call %1 (%2)</source>
        <translation>الاتصال بـ %1 (%2)</translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation>البقاء متصلاً</translation>
    </message>
    <message>
        <source>Missed call alert</source>
        <translation>تنبيه بمكالمة فائتة</translation>
    </message>
    <message>
        <source>Run schedule %1</source>
        <translation>تشغيل الجدول %1</translation>
    </message>
    <message>
        <source>Run scenario %1</source>
        <translation>تشغيل السيناريو %1</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>الأمان</translation>
    </message>
    <message>
        <source>Send IR code %1</source>
        <translation>إرسال رمز IR %1</translation>
    </message>
    <message>
        <source>Wait for %1 seconds</source>
        <translation>انتظر %1 ثانية</translation>
    </message>
    <message>
        <source>Toggle %1</source>
        <translation>تبديل %1</translation>
    </message>
    <message>
        <source>Turn %1 %2</source>
        <translation>تحويل %1 إلى %2</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>الجدول</translation>
    </message>
    <message>
        <source>Run %1</source>
        <translation>تشغيل %1</translation>
    </message>
    <message>
        <source>Scenario</source>
        <translation>السيناريو</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>Connection error</source>
        <translation>خطأ في الاتصال</translation>
    </message>
    <message>
        <source>No app could open this link: %1</source>
        <translation>لم يتمكن أي تطبيق من فتح هذا الرابط: %1</translation>
    </message>
</context>
<context>
    <name>halvo::ACCard</name>
    <message>
        <source>Edit</source>
        <translation>تعديل</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>مفعّل</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>معطّل</translation>
    </message>
    <message>
        <source>Controller </source>
        <translation>وحدة التحكم </translation>
    </message>
    <message>
        <source>Current Value: </source>
        <translation>القيمة الحالية: </translation>
    </message>
</context>
<context>
    <name>halvo::ACEditV</name>
    <message>
        <source>The module is gone</source>
        <translation>لم تعد الوحدة موجودة</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Controller Type</source>
        <translation>نوع وحدة التحكم</translation>
    </message>
    <message>
        <source>Measured value</source>
        <translation>القيمة المقاسة</translation>
    </message>
    <message>
        <source>Select measured value</source>
        <translation>اختر القيمة المقاسة</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>المخرج</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>اختر المخرج</translation>
    </message>
    <message>
        <source>Output </source>
        <translation>المخرج </translation>
    </message>
    <message>
        <source>Controller Name</source>
        <translation>اسم وحدة التحكم</translation>
    </message>
    <message>
        <source>New controller</source>
        <translation>وحدة تحكم جديدة</translation>
    </message>
</context>
<context>
    <name>halvo::ACsV</name>
    <message>
        <source>Advanced controllers</source>
        <translation>وحدات التحكم المتقدمة</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>إضافة</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this controller?</source>
        <translation>هل أنت متأكد أنك تريد حذف وحدة التحكم هذه؟</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>تم الحذف</translation>
    </message>
    <message>
        <source>No controllers yet</source>
        <translation>لا توجد وحدات تحكم بعد</translation>
    </message>
    <message>
        <source>A controller switches an output by a sensor&apos;s reading, for example a pump by the water level.</source>
        <translation>تشغّل وحدة التحكم مخرجًا وتطفئه حسب قراءة حساس، مثل تشغيل مضخة حسب مستوى الماء.</translation>
    </message>
    <message>
        <source>Create your first controller</source>
        <translation>أنشئ أول وحدة تحكم</translation>
    </message>
</context>
<context>
    <name>halvo::ActionEditorPage</name>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
</context>
<context>
    <name>halvo::AlertDialog</name>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>halvo::AppLockSettingsSection</name>
    <message>
        <source>App lock</source>
        <translation>قفل التطبيق</translation>
    </message>
    <message>
        <source>App lock is available on Android and iOS devices.</source>
        <translation>قفل التطبيق متاح على أجهزة Android وiOS.</translation>
    </message>
</context>
<context>
    <name>halvo::AppUpdateGate</name>
    <message>
        <source>Update now</source>
        <translation>حدّث الآن</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>ذكّرني لاحقًا</translation>
    </message>
    <message>
        <source>This update becomes required after %1.</source>
        <translation>يصبح هذا التحديث إلزاميًا بعد %1.</translation>
    </message>
    <message>
        <source>Continue for now</source>
        <translation>المتابعة الآن</translation>
    </message>
    <message>
        <source>Installed %1 · Latest %2</source>
        <translation>المثبت %1 · الأحدث %2</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>اتصل بالدعم</translation>
    </message>
</context>
<context>
    <name>halvo::BackendConnectionIcon</name>
    <message>
        <source>Cloud connected</source>
        <translation>السحابة متصلة</translation>
    </message>
    <message>
        <source>Connecting to the cloud</source>
        <translation>جارٍ الاتصال بالسحابة</translation>
    </message>
    <message>
        <source>Cloud not connected</source>
        <translation>السحابة غير متصلة</translation>
    </message>
</context>
<context>
    <name>halvo::CAppBar2</name>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
</context>
<context>
    <name>halvo::ChannelSheetBase</name>
    <message>
        <source>This field is required</source>
        <translation>هذا الحقل مطلوب</translation>
    </message>
    <message>
        <source>Invalid bot token format</source>
        <translation>تنسيق رمز البوت غير صالح</translation>
    </message>
    <message>
        <source>Invalid URL format</source>
        <translation>تنسيق الرابط غير صالح</translation>
    </message>
    <message>
        <source>Send Test Notification</source>
        <translation>إرسال إشعار تجريبي</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Test notification sent</source>
        <translation>تم إرسال الإشعار التجريبي</translation>
    </message>
</context>
<context>
    <name>halvo::CloudSettingsV</name>
    <message>
        <source>Internet connection is enabled, but the device account could not be checked. You can try again later.</source>
        <translation>تم تفعيل الاتصال بالإنترنت، لكن تعذّر التحقق من حساب الجهاز. يمكنك المحاولة لاحقًا.</translation>
    </message>
    <message>
        <source>Device account</source>
        <translation>حساب الجهاز</translation>
    </message>
    <message>
        <source>Device added to your account</source>
        <translation>تمت إضافة الجهاز إلى حسابك</translation>
    </message>
    <message>
        <source>Internet connection</source>
        <translation>الاتصال بالإنترنت</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>الإنترنت</translation>
    </message>
    <message>
        <source>Device will be restricted to your local network and cannot be accessed via internet</source>
        <translation>سيقتصر الجهاز على شبكتك المحلية ولن يمكن الوصول إليه عبر الإنترنت</translation>
    </message>
    <message>
        <source>Internet connection is enabled</source>
        <translation>الاتصال بالإنترنت مفعّل</translation>
    </message>
    <message>
        <source>Danger zone</source>
        <translation>منطقة الخطر</translation>
    </message>
    <message>
        <source>Delete remote access</source>
        <translation>حذف الوصول عن بُعد</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطأ</translation>
    </message>
    <message>
        <source>Internet connection is enabled, but this device is not registered for account assignment. Please contact support.</source>
        <translation>تم تفعيل الاتصال بالإنترنت، لكن هذا الجهاز غير مسجّل لإضافته إلى حساب. يرجى التواصل مع الدعم.</translation>
    </message>
    <message>
        <source>Add device to your account?</source>
        <translation>إضافة الجهاز إلى حسابك؟</translation>
    </message>
    <message>
        <source>Internet connection is enabled. Would you also like to add this device to your account for remote access and cloud features?</source>
        <translation>تم تفعيل الاتصال بالإنترنت. هل تريد أيضًا إضافة هذا الجهاز إلى حسابك للوصول عن بُعد وميزات السحابة؟</translation>
    </message>
    <message>
        <source>Add to my account</source>
        <translation>إضافة إلى حسابي</translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>ليس الآن</translation>
    </message>
    <message>
        <source>Internet connection is enabled, but the device could not be added to your account.</source>
        <translation>تم تفعيل الاتصال بالإنترنت، لكن تعذّرت إضافة الجهاز إلى حسابك.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device is shared with your account. The owner&apos;s phone number ends in %1.</source>
        <translation>تم تفعيل الاتصال بالإنترنت. هذا الجهاز مُشارَك مع حسابك. ينتهي رقم هاتف المالك بـ %1.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device is shared with your account and remains owned by another account.</source>
        <translation>تم تفعيل الاتصال بالإنترنت. هذا الجهاز مُشارَك مع حسابك ويبقى مملوكًا لحساب آخر.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device belongs to an account whose phone number ends in %1, so it was not added to your account.</source>
        <translation>تم تفعيل الاتصال بالإنترنت. هذا الجهاز يتبع حسابًا ينتهي رقم هاتفه بـ %1، لذا لم تتم إضافته إلى حسابك.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device belongs to another account, so it was not added to your account.</source>
        <translation>تم تفعيل الاتصال بالإنترنت. هذا الجهاز يتبع حسابًا آخر، لذا لم تتم إضافته إلى حسابك.</translation>
    </message>
</context>
<context>
    <name>halvo::ConfirmationDialog</name>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>نعم</translation>
    </message>
    <message>
        <source>No</source>
        <translation>لا</translation>
    </message>
</context>
<context>
    <name>halvo::ConnectivitySheet</name>
    <message>
        <source>The cellular modem is not responding.</source>
        <translation>مودم الشبكة الخلوية لا يستجيب.</translation>
    </message>
    <message>
        <source>No SIM card is detected.</source>
        <translation>لم يتم اكتشاف شريحة SIM.</translation>
    </message>
    <message>
        <source>The SIM has no network coverage.</source>
        <translation>لا توجد تغطية شبكة للشريحة.</translation>
    </message>
    <message>
        <source>The SIM has signal but no data connection — usually credit or APN.</source>
        <translation>للشريحة إشارة لكن بلا اتصال بيانات — غالباً بسبب الرصيد أو APN.</translation>
    </message>
    <message>
        <source>GPRS is connected, but internet data is failing.</source>
        <translation>GPRS متصل، لكن بيانات الإنترنت لا تعمل.</translation>
    </message>
    <message>
        <source>The device cannot join its saved Wi-Fi network.</source>
        <translation>لا يستطيع الجهاز الانضمام إلى شبكة الواي فاي المحفوظة.</translation>
    </message>
    <message>
        <source>No status reported yet</source>
        <translation>لم تُبلَّغ أي حالة بعد</translation>
    </message>
    <message>
        <source>Modem not responding</source>
        <translation>المودم لا يستجيب</translation>
    </message>
    <message>
        <source>No SIM card detected</source>
        <translation>لم يتم اكتشاف شريحة SIM</translation>
    </message>
    <message>
        <source>Searching for a network</source>
        <translation>جارٍ البحث عن شبكة</translation>
    </message>
    <message>
        <source>Signal %1 · no data connection</source>
        <translation>الإشارة %1 · لا اتصال بيانات</translation>
    </message>
    <message>
        <source>Data connected · %1 · roaming</source>
        <translation>البيانات متصلة · %1 · تجوال</translation>
    </message>
    <message>
        <source>Data connected · %1</source>
        <translation>البيانات متصلة · %1</translation>
    </message>
    <message>
        <source>Modem</source>
        <translation>المودم</translation>
    </message>
    <message>
        <source>Responding</source>
        <translation>يستجيب</translation>
    </message>
    <message>
        <source>Not responding</source>
        <translation>لا يستجيب</translation>
    </message>
    <message>
        <source>SIM card</source>
        <translation>شريحة SIM</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>جاهزة</translation>
    </message>
    <message>
        <source>Not detected</source>
        <translation>غير مكتشفة</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>الشبكة</translation>
    </message>
    <message>
        <source>Registered (roaming)</source>
        <translation>مسجّلة (تجوال)</translation>
    </message>
    <message>
        <source>Registered</source>
        <translation>مسجّلة</translation>
    </message>
    <message>
        <source>No coverage</source>
        <translation>لا تغطية</translation>
    </message>
    <message>
        <source>Mobile data</source>
        <translation>بيانات الجوال</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>غير متصل</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>عنوان IP</translation>
    </message>
    <message>
        <source>Assigned</source>
        <translation>مُعيَّن</translation>
    </message>
    <message>
        <source>Not assigned</source>
        <translation>غير مُعيَّن</translation>
    </message>
    <message>
        <source>Last reported </source>
        <translation>آخر تقرير </translation>
    </message>
    <message>
        <source>Cannot reach this device</source>
        <translation>تعذّر الوصول إلى هذا الجهاز</translation>
    </message>
    <message>
        <source>Last reported: </source>
        <translation>آخر تقرير: </translation>
    </message>
    <message>
        <source>It is not answering over any connection.</source>
        <translation>لا يستجيب عبر أي اتصال.</translation>
    </message>
    <message>
        <source>Reachable on this network only</source>
        <translation>متاح على هذه الشبكة فقط</translation>
    </message>
    <message>
        <source>The device is not connected to the internet, so you will not be able to control it once you leave this Wi-Fi.</source>
        <translation>الجهاز غير متصل بالإنترنت، لذا لن تتمكن من التحكم فيه بعد مغادرة شبكة الواي فاي هذه.</translation>
    </message>
    <message>
        <source>Connected directly</source>
        <translation>متصل مباشرة</translation>
    </message>
    <message>
        <source>Your phone is talking to the device over the local network, which is the fastest path. It is also reachable over the internet.</source>
        <translation>هاتفك يتواصل مع الجهاز عبر الشبكة المحلية، وهو أسرع مسار. الجهاز متاح أيضاً عبر الإنترنت.</translation>
    </message>
    <message>
        <source>Connected over the internet</source>
        <translation>متصل عبر الإنترنت</translation>
    </message>
    <message>
        <source>Commands travel through the cloud. Joining the same Wi-Fi as the device gives a faster, direct connection.</source>
        <translation>تمر الأوامر عبر السحابة. الانضمام إلى شبكة الواي فاي نفسها التي يتصل بها الجهاز يمنحك اتصالاً مباشراً أسرع.</translation>
    </message>
    <message>
        <source>Connections</source>
        <translation>الاتصالات</translation>
    </message>
    <message>
        <source>Ethernet</source>
        <translation>إيثرنت</translation>
    </message>
    <message>
        <source>Wi-Fi access point</source>
        <translation>نقطة وصول واي فاي</translation>
    </message>
    <message>
        <source>Broadcasting its own setup network</source>
        <translation>يبث شبكة الإعداد الخاصة به</translation>
    </message>
    <message>
        <source>Wi‑Fi</source>
        <translation>واي فاي</translation>
    </message>
    <message>
        <source>Local connection active; this older firmware may report Wi-Fi incorrectly</source>
        <translation>الاتصال المحلي نشط؛ قد تُبلغ هذه البرمجة الثابتة القديمة عن الواي فاي بشكل غير صحيح</translation>
    </message>
    <message>
        <source>Saved network not joined</source>
        <translation>لم ينضم إلى الشبكة المحفوظة</translation>
    </message>
    <message>
        <source>Cellular</source>
        <translation>الشبكة الخلوية</translation>
    </message>
    <message>
        <source>Reach</source>
        <translation>الوصول</translation>
    </message>
    <message>
        <source>This phone to the device</source>
        <translation>هذا الهاتف إلى الجهاز</translation>
    </message>
    <message>
        <source>No direct connection right now</source>
        <translation>لا يوجد اتصال مباشر حالياً</translation>
    </message>
    <message>
        <source>Direct, over your local network</source>
        <translation>مباشر، عبر شبكتك المحلية</translation>
    </message>
    <message>
        <source>Not known right now</source>
        <translation>غير معروف حالياً</translation>
    </message>
    <message>
        <source>Turned off for this device</source>
        <translation>مُعطَّل لهذا الجهاز</translation>
    </message>
    <message>
        <source>The device to the internet</source>
        <translation>الجهاز إلى الإنترنت</translation>
    </message>
    <message>
        <source>Not connected — no access from outside this network</source>
        <translation>غير متصل — لا وصول من خارج هذه الشبكة</translation>
    </message>
    <message>
        <source>Connected — reachable from anywhere</source>
        <translation>متصل — متاح من أي مكان</translation>
    </message>
    <message>
        <source>Cellular detail</source>
        <translation>تفاصيل الشبكة الخلوية</translation>
    </message>
    <message>
        <source>Things to check</source>
        <translation>أمور يجب التحقق منها</translation>
    </message>
    <message>
        <source>Make sure the device is powered on.</source>
        <translation>تأكد من أن الجهاز قيد التشغيل.</translation>
    </message>
    <message>
        <source>Check the device’s Wi‑Fi or Ethernet connection.</source>
        <translation>تحقق من اتصال الواي فاي أو الإيثرنت للجهاز.</translation>
    </message>
    <message>
        <source>Verify your phone has an active internet connection.</source>
        <translation>تحقق من أن هاتفك متصل بالإنترنت.</translation>
    </message>
    <message>
        <source>For direct control, connect your phone to the same Wi‑Fi network as the device.</source>
        <translation>للتحكم المباشر، صِل هاتفك بشبكة الواي فاي نفسها التي يتصل بها الجهاز.</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
    <message>
        <source>Connected · %1% (%2)</source>
        <translation>متصل · %1% (%2)</translation>
    </message>
</context>
<context>
    <name>halvo::DeleteAccountDialog</name>
    <message>
        <source>Delete Account</source>
        <translation>حذف الحساب</translation>
    </message>
    <message>
        <source>Deleting your account will:</source>
        <translation>حذف حسابك سيؤدي إلى:</translation>
    </message>
    <message>
        <source>• Remove your access from all devices</source>
        <translation>• إزالة وصولك من جميع الأجهزة</translation>
    </message>
    <message>
        <source>• Delete all your telemetry data</source>
        <translation>• حذف جميع بيانات القياس عن بُعد الخاصة بك</translation>
    </message>
    <message>
        <source>Your account will be permanently deleted after 30 days. You can recover your account by logging in again, but you&apos;ll need to re-add your devices.</source>
        <translation>سيتم حذف حسابك نهائيًا بعد 30 يومًا. يمكنك استعادة حسابك بتسجيل الدخول مرة أخرى، لكن ستحتاج إلى إعادة إضافة أجهزتك.</translation>
    </message>
    <message>
        <source>To confirm deletion, please enter your phone number:</source>
        <translation>لتأكيد الحذف، يرجى إدخال رقم هاتفك:</translation>
    </message>
    <message>
        <source>Your phone number</source>
        <translation>رقم هاتفك</translation>
    </message>
    <message>
        <source>Phone number does not match</source>
        <translation>رقم الهاتف غير مطابق</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
</context>
<context>
    <name>halvo::DeviceCard</name>
    <message>
        <source>Output</source>
        <translation>مخرج</translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Timed Command</source>
        <translation>أمر مؤقت</translation>
    </message>
    <message>
        <source>Output Settings</source>
        <translation>إعدادات المخرج</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>مدخل</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>غير معروف</translation>
    </message>
</context>
<context>
    <name>halvo::DeviceLinkStatus</name>
    <message>
        <source>Unreachable</source>
        <translation>غير متاح</translation>
    </message>
    <message>
        <source>Local connection</source>
        <translation>اتصال محلي</translation>
    </message>
</context>
<context>
    <name>halvo::DeviceSettingsV</name>
    <message>
        <source>Module settings</source>
        <translation>إعدادات الوحدة</translation>
    </message>
    <message>
        <source>Module name</source>
        <translation>اسم الوحدة</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>اختياري</translation>
    </message>
    <message>
        <source>Used to identify this module in the app.</source>
        <translation>يُستخدم لتمييز هذه الوحدة في التطبيق.</translation>
    </message>
</context>
<context>
    <name>halvo::DevicesV</name>
    <message>
        <source>Scan</source>
        <translation>فحص</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>مسح</translation>
    </message>
    <message>
        <source>No hidden devices.</source>
        <translation>لا توجد أجهزة مخفية.</translation>
    </message>
    <message>
        <source>%1m</source>
        <translation>%1 دقيقة</translation>
    </message>
    <message>
        <source>%1h</source>
        <translation>%1 ساعة</translation>
    </message>
    <message>
        <source>%1d</source>
        <translation>%1 يوم</translation>
    </message>
    <message>
        <source>now</source>
        <translation>الآن</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>مخفي</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>غير متصل</translation>
    </message>
    <message>
        <source>Remove?</source>
        <translation>إزالة؟</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>نعم</translation>
    </message>
    <message>
        <source>No</source>
        <translation>لا</translation>
    </message>
    <message>
        <source>Failed: </source>
        <translation>فشل: </translation>
    </message>
    <message>
        <source>Add by IP</source>
        <translation>إضافة عبر IP</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>تم بنجاح</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>الأجهزة</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>بحث</translation>
    </message>
    <message>
        <source>My IP: </source>
        <translation>عنوان IP الخاص بي: </translation>
    </message>
    <message>
        <source>Auto-scan ON</source>
        <translation>البحث التلقائي مفعّل</translation>
    </message>
    <message>
        <source>Auto-scan OFF</source>
        <translation>البحث التلقائي متوقف</translation>
    </message>
    <message>
        <source>Auto-scan disabled. Add devices manually by IP.</source>
        <translation>البحث التلقائي معطّل. أضف الأجهزة يدويًا عبر IP.</translation>
    </message>
    <message>
        <source>All</source>
        <translation>الكل</translation>
    </message>
    <message>
        <source>My devices</source>
        <translation>أجهزتي</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>الشبكة</translation>
    </message>
    <message>
        <source>Phone and device are connected to the same Wi-Fi network.</source>
        <translation>الهاتف والجهاز متصلان بنفس شبكة Wi-Fi.</translation>
    </message>
    <message>
        <source>No devices found.</source>
        <translation>لم يتم العثور على أجهزة.</translation>
    </message>
    <message>
        <source>No new devices found yet.</source>
        <translation>لم يتم العثور على أجهزة جديدة بعد.</translation>
    </message>
</context>
<context>
    <name>halvo::DirectRuleEditorSheet</name>
    <message>
        <source>Add phone numbers that are allowed to call the device.</source>
        <translation>أضف أرقام الهواتف المسموح لها بالاتصال بالجهاز.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>halvo::DrawerV</name>
    <message>
        <source>Theme</source>
        <translation>المظهر</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>الأجهزة</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>اتصل بالدعم</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>الخصوصية</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>الحساب</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>تسجيل الخروج</translation>
    </message>
    <message>
        <source>Delete Account</source>
        <translation>حذف الحساب</translation>
    </message>
    <message>
        <source>VELTO</source>
        <translation>فيلتو</translation>
    </message>
    <message>
        <source>App version</source>
        <translation>إصدار التطبيق</translation>
    </message>
    <message>
        <source>User</source>
        <translation>المستخدم</translation>
    </message>
    <message>
        <source>Sign out from this account?</source>
        <translation>تسجيل الخروج من هذا الحساب؟</translation>
    </message>
    <message>
        <source>Your account has been successfully deleted</source>
        <translation>تم حذف حسابك بنجاح</translation>
    </message>
    <message>
        <source>Failed to delete account. Please try again.</source>
        <translation>تعذر حذف الحساب. يرجى المحاولة مرة أخرى.</translation>
    </message>
</context>
<context>
    <name>halvo::DurationSheet</name>
    <message>
        <source>Duration</source>
        <translation>المدة</translation>
    </message>
    <message>
        <source>Zero</source>
        <translation>صفر</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
</context>
<context>
    <name>halvo::EditIconDialog</name>
    <message>
        <source>Edit Card</source>
        <translation>تعديل البطاقة</translation>
    </message>
    <message>
        <source>Custom Name</source>
        <translation>اسم مخصص</translation>
    </message>
    <message>
        <source>Enter name</source>
        <translation>أدخل الاسم</translation>
    </message>
    <message>
        <source>Select Icon</source>
        <translation>اختر الأيقونة</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
</context>
<context>
    <name>halvo::EditorPageBase</name>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>No answer in time. Your changes are kept; try again.</source>
        <translation>لم يصل رد في الوقت المحدد. تم الاحتفاظ بتغييراتك؛ حاول مرة أخرى.</translation>
    </message>
    <message>
        <source>Saving failed</source>
        <translation>فشل الحفظ</translation>
    </message>
    <message>
        <source>Discard your changes?</source>
        <translation>تجاهل تغييراتك؟</translation>
    </message>
</context>
<context>
    <name>halvo::EventsV</name>
    <message>
        <source>Filter</source>
        <translation>تصفية</translation>
    </message>
    <message>
        <source>User</source>
        <translation>المستخدم</translation>
    </message>
    <message>
        <source>Entity</source>
        <translation>العنصر</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>الإجراء</translation>
    </message>
    <message>
        <source>All</source>
        <translation>الكل</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>مسح</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>الأحداث</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>لا توجد بيانات</translation>
    </message>
</context>
<context>
    <name>halvo::GroupEditV</name>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>إزالة</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>إضافة</translation>
    </message>
    <message>
        <source>Group name</source>
        <translation>اسم المجموعة</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>مخرج</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>مدخل</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>حساس</translation>
    </message>
    <message>
        <source>Select item</source>
        <translation>اختر عنصرًا</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>اختر المخرج</translation>
    </message>
    <message>
        <source>Select input</source>
        <translation>اختر المدخل</translation>
    </message>
    <message>
        <source>Select sensor</source>
        <translation>اختر الحساس</translation>
    </message>
    <message>
        <source>Group name cannot be empty</source>
        <translation>لا يمكن أن يكون اسم المجموعة فارغًا</translation>
    </message>
</context>
<context>
    <name>halvo::GroupsV</name>
    <message>
        <source>The module sent more groups than it can hold, or some numbered out of range; those are not shown</source>
        <translation>أرسلت الوحدة المجموعات أكثر مما تتسع له، أو بعضها بأرقام خارج النطاق؛ لا تُعرض هذه</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>المجموعات</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>إضافة</translation>
    </message>
    <message>
        <source>No groups yet</source>
        <translation>لا توجد مجموعات بعد</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
    <message>
        <source>All group numbers from 1 to 100 are in use. Delete a group to add another.</source>
        <translation>جميع أرقام المجموعات من 1 إلى 100 مستخدمة. احذف مجموعة لإضافة أخرى.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete group %1?</source>
        <translation>هل أنت متأكد من حذف المجموعة %1؟</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>تم الحذف</translation>
    </message>
</context>
<context>
    <name>halvo::HomeDeviceRecoveryNotice</name>
    <message>
        <source>One saved device needs attention</source>
        <translation>جهاز محفوظ واحد يحتاج إلى انتباه</translation>
    </message>
    <message>
        <source>%1 saved devices need attention</source>
        <translation>%1 أجهزة محفوظة تحتاج إلى انتباه</translation>
    </message>
    <message>
        <source>Review unavailable entries in Devices.</source>
        <translation>راجع الإدخالات غير المتاحة في الأجهزة.</translation>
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
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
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
        <translation>حفظ</translation>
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
        <translation>حذف</translation>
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
        <translation>فيلتو</translation>
    </message>
</context>
<context>
    <name>halvo::IFTTDetailsV</name>
    <message>
        <source>If-Then Details</source>
        <translation>تفاصيل إذا-فإن</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>معطّل</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>If-Then name cannot be empty</source>
        <translation>لا يمكن أن يكون اسم إذا-فإن فارغًا</translation>
    </message>
    <message>
        <source>Change If-Then name</source>
        <translation>تغيير اسم إذا-فإن</translation>
    </message>
    <message>
        <source>If</source>
        <translation>إذا</translation>
    </message>
    <message>
        <source>(any of these happen)</source>
        <translation>(أيٌّ منها يحدث)</translation>
    </message>
    <message>
        <source>No conditions yet - add one to start.</source>
        <translation>لا توجد شروط بعد - أضف شرطًا للبدء.</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>أو</translation>
    </message>
    <message>
        <source>Add another condition</source>
        <translation>إضافة شرط آخر</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>فإن</translation>
    </message>
    <message>
        <source>(all these actions done)</source>
        <translation>(تنفيذ كل هذه الإجراءات)</translation>
    </message>
    <message>
        <source>No actions yet - add one to define what happens.</source>
        <translation>لا توجد إجراءات بعد - أضف إجراءً لتحديد ما يحدث.</translation>
    </message>
    <message>
        <source>Add another action</source>
        <translation>إضافة إجراء آخر</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>إعدادات متقدمة</translation>
    </message>
    <message>
        <source>Repeat actions while If stays true</source>
        <translation>تكرار الإجراءات ما دام شرط إذا صحيحًا</translation>
    </message>
    <message>
        <source>Runs Then actions again at this interval only while the If conditions remain true.</source>
        <translation>يعيد تشغيل إجراءات فإن بهذا الفاصل فقط ما دامت شروط إذا صحيحة.</translation>
    </message>
    <message>
        <source>and</source>
        <translation>و</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this condition?</source>
        <translation>هل أنت متأكد من حذف هذا الشرط؟</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this action?</source>
        <translation>هل أنت متأكد من حذف هذا الإجراء؟</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>تأخير</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>أمر إلى نظام الأمان</translation>
    </message>
    <message>
        <source>Schedule </source>
        <translation>جدول </translation>
    </message>
    <message>
        <source>Scenario </source>
        <translation>سيناريو </translation>
    </message>
    <message>
        <source>Select Schedule</source>
        <translation>اختر جدولًا</translation>
    </message>
    <message>
        <source>Select Scenario</source>
        <translation>اختر سيناريو</translation>
    </message>
    <message>
        <source>Nothing available.</source>
        <translation>لا يوجد شيء متاح.</translation>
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
        <translation>لم تعد الوحدة متاحة</translation>
    </message>
</context>
<context>
    <name>halvo::IFTTHomeV</name>
    <message>
        <source>The module sent more rules than it can hold, or some numbered out of range; those are not shown</source>
        <translation>أرسلت الوحدة القواعد أكثر مما تتسع له، أو بعضها بأرقام خارج النطاق؛ لا تُعرض هذه</translation>
    </message>
    <message>
        <source>If-Then Rules</source>
        <translation>قواعد إذا-فإن</translation>
    </message>
    <message>
        <source>New</source>
        <translation>جديد</translation>
    </message>
    <message>
        <source>No automations yet</source>
        <translation>لا توجد أتمتة بعد</translation>
    </message>
    <message>
        <source>Create rules that run when something happens, for example turn on a light when motion is detected.</source>
        <translation>أنشئ قواعد تعمل عند حدوث شيء ما، مثل تشغيل ضوء عند اكتشاف حركة.</translation>
    </message>
    <message>
        <source>Create your first automation</source>
        <translation>أنشئ أول أتمتة</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
    <message>
        <source>Maximum 12 automations can be created</source>
        <translation>يمكن إنشاء 12 أتمتة كحد أقصى</translation>
    </message>
    <message>
        <source>Run this automation now?</source>
        <translation>تشغيل هذه الأتمتة الآن؟</translation>
    </message>
    <message>
        <source>Executed</source>
        <translation>تم التنفيذ</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this If-Then?</source>
        <translation>هل أنت متأكد من حذف قاعدة إذا-فإن هذه؟</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>تم الحذف</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenCallV</name>
    <message>
        <source>Make a call</source>
        <translation>إجراء مكالمة</translation>
    </message>
    <message>
        <source>Will call</source>
        <translation>سيتم الاتصال بـ</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>رقم الهاتف</translation>
    </message>
    <message>
        <source>Call mode</source>
        <translation>طريقة الاتصال</translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation>البقاء متصلاً</translation>
    </message>
    <message>
        <source>The device keeps the line open until you hang up. Use it when you want to listen in or talk back.</source>
        <translation>يبقي الجهاز الخط مفتوحاً حتى تُنهي المكالمة. استخدمه عندما تريد الاستماع أو الرد.</translation>
    </message>
    <message>
        <source>Missed call alert</source>
        <translation>تنبيه بمكالمة فائتة</translation>
    </message>
    <message>
        <source>The device rings for the chosen duration, then hangs up.</source>
        <translation>يرن الجهاز للمدة المختارة ثم يُنهي المكالمة.</translation>
    </message>
    <message>
        <source>Ring duration (seconds)</source>
        <translation>مدة الرنين (ثوانٍ)</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>ثانية</translation>
    </message>
    <message>
        <source>for %1 seconds</source>
        <translation>لمدة %1 ثانية</translation>
    </message>
    <message>
        <source>Chosen</source>
        <translation>محدد</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>يرجى إدخال رقم هاتفك</translation>
    </message>
    <message>
        <source>Enter a number</source>
        <translation>أدخل رقماً</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenNotifyV</name>
    <message>
        <source>Then Message</source>
        <translation>ثم رسالة</translation>
    </message>
    <message>
        <source>Will push notification</source>
        <translation>سيتم إرسال إشعار</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>الرسالة</translation>
    </message>
    <message>
        <source>Auto message</source>
        <translation>رسالة تلقائية</translation>
    </message>
    <message>
        <source>Device generates the message based on the trigger</source>
        <translation>ينشئ الجهاز الرسالة بناءً على المُشغِّل</translation>
    </message>
    <message>
        <source>Type the notification message...</source>
        <translation>اكتب نص الإشعار...</translation>
    </message>
    <message>
        <source>Please fill in the required fields</source>
        <translation>يرجى ملء الحقول المطلوبة</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenSelectTypeV</name>
    <message>
        <source>What to do</source>
        <translation>ماذا يُفعل</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>الأجهزة</translation>
    </message>
    <message>
        <source>Change output status</source>
        <translation>تغيير حالة المخرج</translation>
    </message>
    <message>
        <source>Turn an output on/off, optionally for a duration.</source>
        <translation>تشغيل مخرج أو إيقافه، مع مدة اختيارية.</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>أمر إلى نظام الأمان</translation>
    </message>
    <message>
        <source>Arm, disarm, or change security mode.</source>
        <translation>تسليح أو إلغاء التسليح أو تغيير وضع الأمان.</translation>
    </message>
    <message>
        <source>Automations</source>
        <translation>الأتمتة</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>تأخير</translation>
    </message>
    <message>
        <source>Wait before running</source>
        <translation>الانتظار قبل التشغيل</translation>
    </message>
    <message>
        <source>Run schedule</source>
        <translation>تشغيل جدول</translation>
    </message>
    <message>
        <source>Trigger a schedule from this device.</source>
        <translation>تشغيل جدول من هذا الجهاز.</translation>
    </message>
    <message>
        <source>Run scenario</source>
        <translation>تشغيل سيناريو</translation>
    </message>
    <message>
        <source>Run a scenario configured on this device.</source>
        <translation>تشغيل سيناريو مهيأ على هذا الجهاز.</translation>
    </message>
    <message>
        <source>Send IR code</source>
        <translation>إرسال رمز الأشعة تحت الحمراء</translation>
    </message>
    <message>
        <source>Replay a stored IR remote code.</source>
        <translation>إعادة إرسال رمز مخزن لجهاز تحكم بالأشعة تحت الحمراء.</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>الإشعارات</translation>
    </message>
    <message>
        <source>Send notification</source>
        <translation>إرسال إشعار</translation>
    </message>
    <message>
        <source>Push a notification to your phone.</source>
        <translation>إرسال إشعار إلى هاتفك.</translation>
    </message>
    <message>
        <source>Send SMS</source>
        <translation>إرسال رسالة نصية</translation>
    </message>
    <message>
        <source>Send a text message via the device SIM.</source>
        <translation>إرسال رسالة نصية عبر شريحة الجهاز.</translation>
    </message>
    <message>
        <source>Make a call</source>
        <translation>إجراء مكالمة</translation>
    </message>
    <message>
        <source>Place a phone call via the device SIM.</source>
        <translation>إجراء مكالمة هاتفية عبر شريحة الجهاز.</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenSmsV</name>
    <message>
        <source>Send SMS</source>
        <translation>إرسال رسالة نصية</translation>
    </message>
    <message>
        <source>Will SMS to</source>
        <translation>سيتم إرسال رسالة نصية إلى</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>رقم الهاتف</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>الرسالة</translation>
    </message>
    <message>
        <source>Auto message</source>
        <translation>رسالة تلقائية</translation>
    </message>
    <message>
        <source>Device generates the message based on the trigger</source>
        <translation>ينشئ الجهاز الرسالة بناءً على المُشغِّل</translation>
    </message>
    <message>
        <source>Type the SMS message...</source>
        <translation>اكتب نص الرسالة النصية...</translation>
    </message>
    <message>
        <source>Unicode</source>
        <translation>Unicode</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>يرجى إدخال رقم هاتفك</translation>
    </message>
    <message>
        <source>Please fill in the required fields</source>
        <translation>يرجى ملء الحقول المطلوبة</translation>
    </message>
    <message>
        <source>Message is too long for one SMS (%1 max).</source>
        <translation>الرسالة طويلة جداً لرسالة نصية واحدة (الحد الأقصى %1).</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenSwitchV</name>
    <message>
        <source>Set Output</source>
        <translation>ضبط المخرج</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Output </source>
        <translation>المخرج </translation>
    </message>
    <message>
        <source>Output</source>
        <translation>المخرج</translation>
    </message>
    <message>
        <source>Toggle output %1</source>
        <translation>تبديل المخرج %1</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>for %1 seconds</source>
        <translation>لمدة %1 ثانية</translation>
    </message>
    <message>
        <source>after %1 seconds delay</source>
        <translation>بعد تأخير %1 ثانية</translation>
    </message>
    <message>
        <source>When triggered</source>
        <translation>عند التشغيل</translation>
    </message>
    <message>
        <source>No outputs available on this device.</source>
        <translation>لا توجد مخرجات متاحة على هذا الجهاز.</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>الإجراء</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>تبديل</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>التوقيت</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>المدة</translation>
    </message>
    <message>
        <source>Run for</source>
        <translation>التشغيل لمدة</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>تأخير</translation>
    </message>
    <message>
        <source>Wait before running</source>
        <translation>الانتظار قبل التشغيل</translation>
    </message>
    <message>
        <source>Select an output</source>
        <translation>اختر مخرجًا</translation>
    </message>
    <message>
        <source>Select an action</source>
        <translation>اختر إجراءً</translation>
    </message>
</context>
<context>
    <name>halvo::IFT_ifV</name>
    <message>
        <source>If Conditions</source>
        <translation>شروط إذا</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Enable any conditions below. They will all be combined with AND.</source>
        <translation>فعّل أي شروط أدناه. ستُجمع كلها بـ «و».</translation>
    </message>
    <message>
        <source>Input Status</source>
        <translation>حالة المدخل</translation>
    </message>
    <message>
        <source>Input </source>
        <translation>المدخل </translation>
    </message>
    <message>
        <source>Output Status</source>
        <translation>حالة المخرج</translation>
    </message>
    <message>
        <source>Output </source>
        <translation>المخرج </translation>
    </message>
    <message>
        <source>for at least</source>
        <translation>لمدة لا تقل عن</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>ثانية</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Sensor </source>
        <translation>الحساس </translation>
    </message>
    <message>
        <source>greater than</source>
        <translation>أكبر من</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>أقل من</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>القيمة</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>الحساس</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>غير متصل</translation>
    </message>
    <message>
        <source>When internet is %1</source>
        <translation>عندما يكون الإنترنت %1</translation>
    </message>
    <message>
        <source>Internet Status</source>
        <translation>حالة الإنترنت</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>مفعّل</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>معطّل</translation>
    </message>
    <message>
        <source>Restrict by clock and days</source>
        <translation>التقييد بالوقت والأيام</translation>
    </message>
    <message>
        <source>daily</source>
        <translation>يوميًا</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>يوم واحد</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 أيام</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>معكوس</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>وقت البدء</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>وقت الانتهاء</translation>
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
        <translation>النطاق الزمني</translation>
    </message>
    <message>
        <source>Security mode</source>
        <translation>وضع الأمان</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>الوضع</translation>
    </message>
    <message>
        <source>Alarm Status</source>
        <translation>حالة الإنذار</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>الأمان</translation>
    </message>
    <message>
        <source>Trigger when arm or alarm state matches</source>
        <translation>التشغيل عند تطابق حالة التسليح أو الإنذار</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>تحديث</translation>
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
        <translation>التشغيل عند استلام رمز RF</translation>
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
        <translation>يلزم اتصال محلي</translation>
    </message>
    <message>
        <source>Pick a state for each enabled condition.</source>
        <translation>اختر حالة لكل شرط مفعّل.</translation>
    </message>
    <message>
        <source>Enter a number for each sensor threshold.</source>
        <translation>أدخل رقمًا لكل حد للحساس.</translation>
    </message>
    <message>
        <source>Time range needs at least one day selected.</source>
        <translation>يحتاج النطاق الزمني إلى يوم واحد محدد على الأقل.</translation>
    </message>
    <message>
        <source>Pick a security mode.</source>
        <translation>اختر وضع أمان.</translation>
    </message>
    <message>
        <source>Pick an alarm status.</source>
        <translation>اختر حالة إنذار.</translation>
    </message>
    <message>
        <source>Pick an RF sensor or remote.</source>
        <translation>اختر حساس RF أو جهاز تحكم.</translation>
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
        <translation>تحديث</translation>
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
        <translation>تم إرسال رمز الأشعة تحت الحمراء</translation>
    </message>
    <message>
        <source>Save last IR code</source>
        <translation>Save last IR code</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>تعديل</translation>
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
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Last received IR code</source>
        <translation>Last received IR code</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>الجهاز</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>إرسال</translation>
    </message>
    <message>
        <source>No IR codes stored. Learn codes from IR remotes first.</source>
        <translation>No IR codes stored. Learn codes from IR remotes first.</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>معلومات الجهاز</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>The module sent more codes than it can hold; the first %1 are shown</source>
        <translation>أرسلت الوحدة رموزًا أكثر مما تتسع له؛ تُعرض أول %1 منها</translation>
    </message>
</context>
<context>
    <name>halvo::IpAddressDialog</name>
    <message>
        <source>IP Address</source>
        <translation>عنوان IP</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>موافق</translation>
    </message>
</context>
<context>
    <name>halvo::LanguageInitV</name>
    <message>
        <source>Welcome!</source>
        <translation>مرحبًا!</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>اللغة</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
</context>
<context>
    <name>halvo::LegacySensorCard</name>
    <message>
        <source>Reservoir sensor</source>
        <translation>حساس الخزان</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>المسافة</translation>
    </message>
</context>
<context>
    <name>halvo::ListPageBase</name>
    <message>
        <source>Nothing here yet</source>
        <translation>لا شيء هنا بعد</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>إضافة</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>جارٍ التحميل…</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Delete “%1”?</source>
        <translation>حذف «%1»؟</translation>
    </message>
    <message>
        <source>That did not work</source>
        <translation>لم ينجح ذلك</translation>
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
        <translation>جارٍ الدخول إلى الوضع التجريبي...</translation>
    </message>
    <message>
        <source>Requesting login code</source>
        <translation>جارٍ طلب رمز الدخول</translation>
    </message>
    <message>
        <source>Entering Offline Mode...</source>
        <translation>جارٍ الدخول إلى وضع عدم الاتصال...</translation>
    </message>
    <message>
        <source>Phone Login</source>
        <translation>تسجيل الدخول بالهاتف</translation>
    </message>
    <message>
        <source>Welcome!</source>
        <translation>مرحبًا!</translation>
    </message>
    <message>
        <source>Enter your phone number to sign in to the application.</source>
        <translation>أدخل رقم هاتفك لتسجيل الدخول إلى التطبيق.</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>رقم الهاتف</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
    <message>
        <source>By continuing, you agree to our </source>
        <translation>بالمتابعة، فإنك توافق على </translation>
    </message>
    <message>
        <source>Terms</source>
        <translation>الشروط</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>سياسة الخصوصية</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>أو</translation>
    </message>
    <message>
        <source>Use Offline Mode</source>
        <translation>استخدام وضع عدم الاتصال</translation>
    </message>
    <message>
        <source>Control devices on your local network without internet</source>
        <translation>التحكم في الأجهزة على شبكتك المحلية دون إنترنت</translation>
    </message>
    <message>
        <source>Sign-in by phone is not available: the phone number rules could not be loaded. Offline mode still works.</source>
        <translation>تسجيل الدخول بالهاتف غير متاح: تعذّر تحميل قواعد أرقام الهاتف. لا يزال وضع عدم الاتصال يعمل.</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>الدعم</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>يرجى إدخال رقم هاتفك</translation>
    </message>
    <message>
        <source>Invalid phone number</source>
        <translation>رقم الهاتف غير صالح</translation>
    </message>
</context>
<context>
    <name>halvo::MessagePreview</name>
    <message>
        <source>Device generates the message based on the trigger</source>
        <translation>ينشئ الجهاز الرسالة بناءً على المُشغِّل</translation>
    </message>
    <message>
        <source>(no message)</source>
        <translation>(لا توجد رسالة)</translation>
    </message>
</context>
<context>
    <name>halvo::ModbusSettingsV</name>
    <message>
        <source>Success</source>
        <translation>تم بنجاح</translation>
    </message>
    <message>
        <source>Modbus settings</source>
        <translation>إعدادات Modbus</translation>
    </message>
    <message>
        <source>Modbus slave (server) settings</source>
        <translation>إعدادات Modbus slave (الخادم)</translation>
    </message>
    <message>
        <source>Slave ID</source>
        <translation>معرّف Slave</translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation>معدل الباود</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDetailsV</name>
    <message>
        <source>Module</source>
        <translation>الوحدة</translation>
    </message>
    <message>
        <source>Please enter reservoir specifications</source>
        <translation>يرجى إدخال مواصفات الخزان</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>درجة الحرارة</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>الرطوبة</translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>الجداول الزمنية</translation>
    </message>
    <message>
        <source>If-Then</source>
        <translation>إذا-فإن</translation>
    </message>
    <message>
        <source>Update device software</source>
        <translation>تحديث برنامج الجهاز</translation>
    </message>
    <message>
        <source>To update, you must be connected to the device local Wi‑Fi network.</source>
        <translation>للتحديث يجب أن تكون متصلًا بشبكة Wi‑Fi المحلية للجهاز.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>الإعدادات العامة</translation>
    </message>
    <message>
        <source>Network settings</source>
        <translation>إعدادات الشبكة</translation>
    </message>
    <message>
        <source>Internet connection</source>
        <translation>الاتصال بالإنترنت</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>ضبط الوقت</translation>
    </message>
    <message>
        <source>Security settings</source>
        <translation>إعدادات الأمان</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>الإشعارات</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>المشاركة</translation>
    </message>
    <message>
        <source>Modbus server</source>
        <translation>خادم Modbus</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>معلومات الجهاز</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>لتغيير هذا الإعداد، اتصل بشبكة Wi‑Fi المحلية للجهاز</translation>
    </message>
    <message>
        <source>This device is not connected to the internet. First go to Internet Connection settings.</source>
        <translation>هذا الجهاز غير متصل بالإنترنت. انتقل أولًا إلى إعدادات الاتصال بالإنترنت.</translation>
    </message>
    <message>
        <source>Set device time using phone time?</source>
        <translation>ضبط وقت الجهاز حسب وقت هذا الحاسوب؟</translation>
    </message>
    <message>
        <source>Device time set</source>
        <translation>تم ضبط وقت الجهاز</translation>
    </message>
    <message>
        <source>Failed to set time</source>
        <translation>تعذّر ضبط الوقت</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDetailsV2</name>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>History</source>
        <translation>السجل</translation>
    </message>
    <message>
        <source>If-Then</source>
        <translation>إذا-فإن</translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>الجداول الزمنية</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>المشاهد</translation>
    </message>
    <message>
        <source>All</source>
        <translation>الكل</translation>
    </message>
    <message>
        <source>No group</source>
        <translation>بلا مجموعة</translation>
    </message>
    <message>
        <source>All groups</source>
        <translation>كل المجموعات</translation>
    </message>
    <message>
        <source>Manage groups</source>
        <translation>إدارة المجموعات</translation>
    </message>
    <message>
        <source>The module sent more scenes than it can hold, or some numbered out of range; those are not shown</source>
        <translation>أرسلت الوحدة المشاهد أكثر مما تتسع له، أو بعضها بأرقام خارج النطاق؛ لا تُعرض هذه</translation>
    </message>
    <message>
        <source>The module sent more groups than it can hold, or some numbered out of range; those are not shown</source>
        <translation>أرسلت الوحدة المجموعات أكثر مما تتسع له، أو بعضها بأرقام خارج النطاق؛ لا تُعرض هذه</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDinsEV</name>
    <message>
        <source>Input Settings</source>
        <translation>إعدادات المدخل</translation>
    </message>
    <message>
        <source>Input name</source>
        <translation>اسم المدخل</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>اختياري</translation>
    </message>
    <message>
        <source>Input %1 type</source>
        <translation>نوع المدخل %1</translation>
    </message>
    <message>
        <source>Please select input type</source>
        <translation>يرجى اختيار نوع المدخل</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>المخرج</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>اختر المخرج</translation>
    </message>
    <message>
        <source>No outputs added yet</source>
        <translation>لم تتم إضافة أي مخرج بعد</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>الأيقونة</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDinsV</name>
    <message>
        <source>Inputs</source>
        <translation>المداخل</translation>
    </message>
    <message>
        <source>No inputs available</source>
        <translation>لا توجد مداخل</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDoutsEV</name>
    <message>
        <source>Output Settings</source>
        <translation>إعدادات المخرج</translation>
    </message>
    <message>
        <source>Output name</source>
        <translation>اسم المخرج</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>اختياري</translation>
    </message>
    <message>
        <source>Startup state</source>
        <translation>الحالة عند بدء التشغيل</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>معكوس</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>الأيقونة</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleInfoV</name>
    <message>
        <source>Device info</source>
        <translation>معلومات الجهاز</translation>
    </message>
    <message>
        <source>%1 copied</source>
        <translation>تم نسخ %1</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>التقرير</translation>
    </message>
    <message>
        <source>The report could not be saved.</source>
        <translation>تعذّر حفظ التقرير.</translation>
    </message>
    <message>
        <source>Report saved</source>
        <translation>تم حفظ التقرير</translation>
    </message>
    <message>
        <source>Copy report</source>
        <translation>نسخ التقرير</translation>
    </message>
    <message>
        <source>Save report as text file</source>
        <translation>حفظ التقرير كملف نصي</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>حفظ التقرير</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>ملفات نصية (*.txt)</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>إصدار البرنامج الثابت</translation>
    </message>
    <message>
        <source>Hardware version</source>
        <translation>إصدار العتاد</translation>
    </message>
    <message>
        <source>Uptime</source>
        <translation>مدة التشغيل</translation>
    </message>
    <message>
        <source>Device time</source>
        <translation>وقت الجهاز</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleNetworkSettingsV</name>
    <message>
        <source>Field cannot be empty</source>
        <translation>لا يمكن ترك الحقل فارغًا</translation>
    </message>
    <message>
        <source>Password must be at least 8 characters</source>
        <translation>يجب أن تتكون كلمة المرور من 8 أحرف على الأقل</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>إخفاء كلمة المرور</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>إظهار كلمة المرور</translation>
    </message>
    <message>
        <source>Network Name</source>
        <translation>اسم الشبكة</translation>
    </message>
    <message>
        <source>WiFi Name</source>
        <translation>اسم شبكة WiFi</translation>
    </message>
    <message>
        <source>Choose a name for your network</source>
        <translation>اختر اسمًا لشبكتك</translation>
    </message>
    <message>
        <source>e.g. MyHomeWiFi</source>
        <translation>مثلًا MyHomeWiFi</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
    <message>
        <source>No password is required for this network</source>
        <translation>لا تحتاج هذه الشبكة إلى كلمة مرور</translation>
    </message>
    <message>
        <source>Choose a strong password (min 8 chars)</source>
        <translation>اختر كلمة مرور قوية (8 أحرف على الأقل)</translation>
    </message>
    <message>
        <source>Enter the WiFi password</source>
        <translation>أدخل كلمة مرور WiFi</translation>
    </message>
    <message>
        <source>The Device will create a Wi‑Fi network named &apos;</source>
        <translation>سينشئ الجهاز شبكة Wi‑Fi باسم «</translation>
    </message>
    <message>
        <source>your device</source>
        <translation>جهازك</translation>
    </message>
    <message>
        <source>&apos;. Connect your phone to this network to access the device.</source>
        <translation>». صِل هاتفك بهذه الشبكة للوصول إلى الجهاز.</translation>
    </message>
    <message>
        <source>Device will join &apos;</source>
        <translation>سينضم الجهاز إلى شبكة «</translation>
    </message>
    <message>
        <source>selected network</source>
        <translation>المحددة</translation>
    </message>
    <message>
        <source>&apos; network and be accessible through your router.</source>
        <translation>» وسيكون متاحًا عبر جهاز التوجيه لديك.</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>الإعدادات المتقدمة</translation>
    </message>
    <message>
        <source>Static IP</source>
        <translation>IP ثابت</translation>
    </message>
    <message>
        <source>Gateway IP</source>
        <translation>IP البوابة</translation>
    </message>
    <message>
        <source>Scanning nearby networks…</source>
        <translation>جارٍ البحث عن الشبكات القريبة…</translation>
    </message>
    <message>
        <source>Scan networks</source>
        <translation>البحث عن الشبكات</translation>
    </message>
    <message>
        <source>Couldn’t scan networks. You can still enter the Wi-Fi name manually.</source>
        <translation>تعذّر البحث عن الشبكات. لا يزال بإمكانك إدخال اسم Wi-Fi يدويًا.</translation>
    </message>
    <message>
        <source>No networks found. Move closer to your router and try again.</source>
        <translation>لم يتم العثور على شبكات. اقترب من جهاز التوجيه وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>Network Setup</source>
        <translation>إعداد الشبكة</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>How would you communicate with the device?</source>
        <translation>كيف تريد التواصل مع الجهاز؟</translation>
    </message>
    <message>
        <source>Choose one of the options below</source>
        <translation>اختر أحد الخيارات أدناه</translation>
    </message>
    <message>
        <source>Connect to WiFi</source>
        <translation>الاتصال بشبكة WiFi</translation>
    </message>
    <message>
        <source>Device will connect to your home or office WiFi</source>
        <translation>سيتصل الجهاز بشبكة WiFi في منزلك أو مكتبك</translation>
    </message>
    <message>
        <source>Create Hotspot</source>
        <translation>إنشاء نقطة اتصال</translation>
    </message>
    <message>
        <source>Device creates its own network</source>
        <translation>ينشئ الجهاز شبكته الخاصة</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>محدد</translation>
    </message>
    <message>
        <source>Password required</source>
        <translation>كلمة المرور مطلوبة</translation>
    </message>
    <message>
        <source>Open network</source>
        <translation>شبكة مفتوحة</translation>
    </message>
</context>
<context>
    <name>halvo::ModulePage</name>
    <message>
        <source>This module was updated to another protocol. The page shows its last data.</source>
        <translation>تم تحديث هذه الوحدة إلى بروتوكول آخر. تعرض الصفحة آخر بياناتها.</translation>
    </message>
    <message>
        <source>This module is no longer in your list. The page shows its last data.</source>
        <translation>لم تعد هذه الوحدة في قائمتك. تعرض الصفحة آخر بياناتها.</translation>
    </message>
    <message>
        <source>This module cannot be reached right now. What needs it waits until it is back.</source>
        <translation>لا يمكن الوصول إلى هذه الوحدة الآن. ما يحتاج إليها ينتظر حتى تعود.</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleSectionV</name>
    <message>
        <source>Outputs</source>
        <translation>المخارج</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>لا توجد بيانات</translation>
    </message>
    <message>
        <source>Update device software</source>
        <translation>تحديث برنامج الجهاز</translation>
    </message>
    <message>
        <source>To update, you must be connected to the device local Wi‑Fi network.</source>
        <translation>للتحديث يجب أن تكون متصلاً بشبكة الواي فاي المحلية للجهاز.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>Locations</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>إخفاء</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>إزالة</translation>
    </message>
    <message>
        <source>Last reported </source>
        <translation>آخر تقرير </translation>
    </message>
    <message>
        <source>Cannot reach this device</source>
        <translation>تعذّر الوصول إلى هذا الجهاز</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleSettingsV</name>
    <message>
        <source>Device settings</source>
        <translation>إعدادات الجهاز</translation>
    </message>
    <message>
        <source>First connect the device to a router/modem</source>
        <translation>قم أولاً بتوصيل الجهاز بموجّه/مودم</translation>
    </message>
    <message>
        <source>This device is not connected to the internet. First go to Internet Connection settings.</source>
        <translation>هذا الجهاز غير متصل بالإنترنت. انتقل أولاً إلى إعدادات الاتصال بالإنترنت.</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleUpdateV</name>
    <message>
        <source>Update requires WiFi connection to module</source>
        <translation>يتطلب التحديث اتصال WiFi بالوحدة</translation>
    </message>
    <message>
        <source>Update completed successfully</source>
        <translation>اكتمل التحديث بنجاح</translation>
    </message>
    <message>
        <source>Update failed</source>
        <translation>فشل التحديث</translation>
    </message>
    <message>
        <source>Server connection error</source>
        <translation>خطأ في الاتصال بالخادم</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>Current version</source>
        <translation>الإصدار الحالي</translation>
    </message>
    <message>
        <source>Latest version</source>
        <translation>أحدث إصدار</translation>
    </message>
    <message>
        <source>Direct connection</source>
        <translation>اتصال مباشر</translation>
    </message>
    <message>
        <source>Downloading latest firmware</source>
        <translation>جارٍ تنزيل أحدث برنامج ثابت</translation>
    </message>
    <message>
        <source>Updating</source>
        <translation>جارٍ التحديث</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>غير متصل</translation>
    </message>
</context>
<context>
    <name>halvo::NewSupportTicketV</name>
    <message>
        <source>Please enter a description</source>
        <translation>يرجى إدخال وصف</translation>
    </message>
    <message>
        <source>Ask for help</source>
        <translation>اطلب المساعدة</translation>
    </message>
    <message>
        <source>New conversation</source>
        <translation>محادثة جديدة</translation>
    </message>
    <message>
        <source>What can we help with?</source>
        <translation>بماذا يمكننا المساعدة؟</translation>
    </message>
    <message>
        <source>Your message becomes a support request you can return to at any time.</source>
        <translation>تصبح رسالتك طلب دعم يمكنك الرجوع إليه في أي وقت.</translation>
    </message>
    <message>
        <source>Type of help</source>
        <translation>نوع المساعدة</translation>
    </message>
    <message>
        <source>Related device (optional)</source>
        <translation>الجهاز المعني (اختياري)</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>الموضوع</translation>
    </message>
    <message>
        <source>For example: Device goes offline every evening</source>
        <translation>مثال: الجهاز ينقطع كل مساء</translation>
    </message>
    <message>
        <source>What happened?</source>
        <translation>ماذا حدث؟</translation>
    </message>
    <message>
        <source>Tell us what you expected, what you saw, and what you already tried.</source>
        <translation>أخبرنا بما توقعته وما رأيته وما جربته بالفعل.</translation>
    </message>
    <message>
        <source>Share diagnostics with support</source>
        <translation>مشاركة بيانات التشخيص مع الدعم</translation>
    </message>
    <message>
        <source>Includes app/platform details; configuration, state, and telemetry for all known devices; and recent app, packet, command, and connection logs. Credentials and raw packet contents are removed.</source>
        <translation>يتضمن تفاصيل التطبيق والنظام؛ والإعدادات والحالة وبيانات القياس لجميع الأجهزة المعروفة؛ وسجلات التطبيق والحزم والأوامر والاتصال الأخيرة. تتم إزالة بيانات الاعتماد والمحتوى الخام للحزم.</translation>
    </message>
    <message>
        <source>Create support request</source>
        <translation>إنشاء طلب دعم</translation>
    </message>
    <message>
        <source>No device selected</source>
        <translation>لم يتم اختيار جهاز</translation>
    </message>
    <message>
        <source>Support request created</source>
        <translation>تم إنشاء طلب الدعم</translation>
    </message>
    <message>
        <source>Discard your request?</source>
        <translation>تجاهل طلبك؟</translation>
    </message>
</context>
<context>
    <name>halvo::NivoSettingsV</name>
    <message>
        <source>Sensor settings</source>
        <translation>إعدادات الحساس</translation>
    </message>
    <message>
        <source>Reservoir sensor</source>
        <translation>حساس الخزان</translation>
    </message>
    <message>
        <source>Reservoir type</source>
        <translation>نوع الخزان</translation>
    </message>
    <message>
        <source>Distance when full (meters)</source>
        <translation>المسافة عند الامتلاء (متر)</translation>
    </message>
    <message>
        <source>Distance when empty (meters)</source>
        <translation>المسافة عند الفراغ (متر)</translation>
    </message>
    <message>
        <source>Reservoir volume (liters)</source>
        <translation>حجم الخزان (لتر)</translation>
    </message>
    <message>
        <source>Lookup table points</source>
        <translation>نقاط جدول القيم</translation>
    </message>
    <message>
        <source>Define the relationship between sensor readings (X) and water level percentage (Y). Points are sorted.</source>
        <translation>حدد العلاقة بين قراءات الحساس (X) ونسبة مستوى الماء (Y). تُرتَّب النقاط.</translation>
    </message>
    <message>
        <source>X value (sensor reading)</source>
        <translation>قيمة X (قراءة الحساس)</translation>
    </message>
    <message>
        <source>Y value (% level)</source>
        <translation>قيمة Y (% المستوى)</translation>
    </message>
    <message>
        <source>Update point</source>
        <translation>تحديث النقطة</translation>
    </message>
    <message>
        <source>Add point</source>
        <translation>إضافة نقطة</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>X (m)</source>
        <translation>X (م)</translation>
    </message>
    <message>
        <source>Y (%)</source>
        <translation>Y (%)</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>تعديل</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
</context>
<context>
    <name>halvo::NotificationSettingsV</name>
    <message>
        <source>Notification Settings</source>
        <translation>إعدادات الإشعارات</translation>
    </message>
    <message>
        <source>Alarm Siren</source>
        <translation>صفارة الإنذار</translation>
    </message>
    <message>
        <source>Alarm Status Change</source>
        <translation>تغيير حالة الإنذار</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>تذكير</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>رسالة نصية</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>مكالمة</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Nobody is signed in.</source>
        <translation>لم يسجّل أحد الدخول.</translation>
    </message>
    <message>
        <source>Could not read this module&apos;s notification settings.</source>
        <translation>تعذّرت قراءة إعدادات الإشعارات لهذه الوحدة.</translation>
    </message>
    <message>
        <source>The signed-in account changed. Open this screen again.</source>
        <translation>تغيّر الحساب المسجّل. افتح هذه الشاشة مرة أخرى.</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
</context>
<context>
    <name>halvo::NotificationSettingsV2</name>
    <message>
        <source>Notification Settings</source>
        <translation>إعدادات الإشعارات</translation>
    </message>
    <message>
        <source>Current Balance</source>
        <translation>الرصيد الحالي</translation>
    </message>
    <message>
        <source>Toman</source>
        <translation>تومان</translation>
    </message>
    <message>
        <source>Add Credit</source>
        <translation>إضافة رصيد</translation>
    </message>
    <message>
        <source>Alert Rules</source>
        <translation>قواعد التنبيه</translation>
    </message>
    <message>
        <source>Configure which notification channels to use for each alert type. Channels marked with $ use credit.</source>
        <translation>حدد قنوات الإشعار المستخدمة لكل نوع تنبيه. القنوات المميزة بـ $ تستهلك الرصيد.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>halvo::OfflineModeDialog</name>
    <message>
        <source>Offline Mode</source>
        <translation>وضع عدم الاتصال</translation>
    </message>
    <message>
        <source>In Offline Mode:</source>
        <translation>في وضع عدم الاتصال:</translation>
    </message>
    <message>
        <source>Control devices on your local WiFi network</source>
        <translation>التحكم في الأجهزة على شبكة WiFi المحلية</translation>
    </message>
    <message>
        <source>Discover devices automatically</source>
        <translation>اكتشاف الأجهزة تلقائيًا</translation>
    </message>
    <message>
        <source>No remote access from outside your network, LAN access only</source>
        <translation>لا وصول عن بُعد من خارج شبكتك، الوصول عبر الشبكة المحلية فقط</translation>
    </message>
    <message>
        <source>No cloud features (Events, etc.)</source>
        <translation>لا ميزات سحابية (الأحداث وغيرها)</translation>
    </message>
    <message>
        <source>No push notifications</source>
        <translation>لا إشعارات فورية</translation>
    </message>
    <message>
        <source>You can sign in with your phone number later to enable all features.</source>
        <translation>يمكنك تسجيل الدخول برقم هاتفك لاحقًا لتفعيل جميع الميزات.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Continue Offline</source>
        <translation>المتابعة دون اتصال</translation>
    </message>
</context>
<context>
    <name>halvo::OutputTimelinePreview</name>
    <message>
        <source>Timing</source>
        <translation>التوقيت</translation>
    </message>
</context>
<context>
    <name>halvo::PhoneField</name>
    <message>
        <source>Select country</source>
        <translation>اختر الدولة</translation>
    </message>
    <message>
        <source>Country: %1</source>
        <translation>الدولة: %1</translation>
    </message>
</context>
<context>
    <name>halvo::PickerDialog</name>
    <message>
        <source>Search</source>
        <translation>بحث</translation>
    </message>
</context>
<context>
    <name>halvo::PinCodeVerificationV</name>
    <message>
        <source>Incorrect second password. The SMS code was accepted, but the account password did not match.</source>
        <translation>كلمة المرور الثانية غير صحيحة. تم قبول رمز الرسالة القصيرة، لكن كلمة مرور الحساب غير مطابقة.</translation>
    </message>
    <message>
        <source>The verification code may only contain digits</source>
        <translation>يجب أن يحتوي رمز التحقق على أرقام فقط</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>خطأ في الاتصال</translation>
    </message>
    <message>
        <source>Verify Phone Number</source>
        <translation>تأكيد رقم الهاتف</translation>
    </message>
    <message>
        <source>Enter verification code</source>
        <translation>أدخل رمز التحقق</translation>
    </message>
    <message>
        <source>We sent the verification code to </source>
        <translation>أرسلنا رمز التحقق إلى </translation>
    </message>
    <message>
        <source>Please enter the correct verification code</source>
        <translation>يرجى إدخال رمز التحقق الصحيح</translation>
    </message>
    <message>
        <source>Resend verification code</source>
        <translation>إعادة إرسال رمز التحقق</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>الدعم</translation>
    </message>
    <message>
        <source>Wrong verification code</source>
        <translation>رمز التحقق غير صحيح</translation>
    </message>
</context>
<context>
    <name>halvo::PrivacyOptionsSheet</name>
    <message>
        <source>Privacy</source>
        <translation>الخصوصية</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>سياسة الخصوصية</translation>
    </message>
    <message>
        <source>Privacy Choices</source>
        <translation>خيارات الخصوصية</translation>
    </message>
</context>
<context>
    <name>halvo::RFCodeWaitingBanner</name>
    <message>
        <source>Waiting to receive code from sensor</source>
        <translation>بانتظار استلام الرمز من الحساس</translation>
    </message>
    <message>
        <source>Press a button on your sensor or remote to detect it</source>
        <translation>اضغط زرًا على الحساس أو جهاز التحكم لاكتشافه</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>halvo::RFConnectionErrorBanner</name>
    <message>
        <source>Module connection error. Make sure you&apos;re connected to the same WiFi network as the module.</source>
        <translation>خطأ في الاتصال بالوحدة. تأكد من اتصالك بشبكة WiFi نفسها المتصلة بها الوحدة.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
</context>
<context>
    <name>halvo::RFSensorCard</name>
    <message>
        <source>Undefined</source>
        <translation>غير محدد</translation>
    </message>
    <message>
        <source>Zone:</source>
        <translation>المنطقة:</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>المدخل</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>الأمر:</translation>
    </message>
    <message>
        <source>Code:</source>
        <translation>الرمز:</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
</context>
<context>
    <name>halvo::RFSensorEditV</name>
    <message>
        <source>Input</source>
        <translation>مدخل</translation>
    </message>
    <message>
        <source>Code:</source>
        <translation>الرمز:</translation>
    </message>
    <message>
        <source>Command Name</source>
        <translation>اسم الأمر</translation>
    </message>
    <message>
        <source>Sensor Name</source>
        <translation>اسم الحساس</translation>
    </message>
    <message>
        <source>e.g. Main Remote, Bedroom</source>
        <translation>مثلًا جهاز التحكم الرئيسي، غرفة النوم</translation>
    </message>
    <message>
        <source>e.g. Front Door, Living Room</source>
        <translation>مثلًا الباب الأمامي، غرفة المعيشة</translation>
    </message>
    <message>
        <source>Name cannot be empty</source>
        <translation>لا يمكن أن يكون الاسم فارغًا</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>المنطقة</translation>
    </message>
    <message>
        <source>Choose when this sensor should trigger an alarm</source>
        <translation>اختر متى يطلق هذا الحساس الإنذار</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>أمر إلى نظام الأمان</translation>
    </message>
    <message>
        <source>Choose what action this button will perform</source>
        <translation>اختر الإجراء الذي ينفذه هذا الزر</translation>
    </message>
    <message>
        <source>Disarm the security system</source>
        <translation>إلغاء تفعيل نظام الأمان</translation>
    </message>
    <message>
        <source>Edit Command</source>
        <translation>تعديل الأمر</translation>
    </message>
    <message>
        <source>Edit Sensor</source>
        <translation>تعديل الحساس</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Name must be at most 16 characters</source>
        <translation>يجب ألا يزيد الاسم عن 16 حرفًا</translation>
    </message>
    <message>
        <source>Please fill in the required fields</source>
        <translation>يرجى ملء الحقول المطلوبة</translation>
    </message>
    <message>
        <source>Zone cannot be empty</source>
        <translation>لا يمكن أن تكون المنطقة فارغة</translation>
    </message>
    <message>
        <source>Command cannot be empty</source>
        <translation>لا يمكن أن يكون الأمر فارغًا</translation>
    </message>
</context>
<context>
    <name>halvo::RFSensorsEmptyState</name>
    <message>
        <source>You haven&apos;t added any sensors yet</source>
        <translation>لم تقم بإضافة أي حساسات بعد</translation>
    </message>
    <message>
        <source>Add sensors and remotes to configure your alarm system</source>
        <translation>أضف حساسات وأجهزة تحكم لإعداد نظام الإنذار</translation>
    </message>
    <message>
        <source>Add Sensor</source>
        <translation>إضافة حساس</translation>
    </message>
</context>
<context>
    <name>halvo::RFSensorsV</name>
    <message>
        <source>Add Sensor</source>
        <translation>إضافة حساس</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>لاسلكي</translation>
    </message>
    <message>
        <source>Wired</source>
        <translation>سلكي</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>جهاز تحكم</translation>
    </message>
    <message>
        <source>This sensor was previously added with the name</source>
        <translation>تمت إضافة هذا الحساس سابقًا بالاسم</translation>
    </message>
    <message>
        <source>Sensor not found</source>
        <translation>لم يتم العثور على الحساس</translation>
    </message>
    <message>
        <source>Delete sensor?</source>
        <translation>حذف الحساس؟</translation>
    </message>
</context>
<context>
    <name>halvo::RedesignedOutputTile</name>
    <message>
        <source>Output </source>
        <translation>مخرج </translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
</context>
<context>
    <name>halvo::RuleCard</name>
    <message>
        <source>Unnamed Automation</source>
        <translation>أتمتة بلا اسم</translation>
    </message>
    <message>
        <source>If</source>
        <translation>إذا</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>فإن</translation>
    </message>
    <message>
        <source>No conditions</source>
        <translation>لا شروط</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 أخرى</translation>
    </message>
    <message>
        <source>No actions</source>
        <translation>لا إجراءات</translation>
    </message>
</context>
<context>
    <name>halvo::RulePickDialog</name>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>halvo::SSSettingsV</name>
    <message>
        <source>Security settings</source>
        <translation>إعدادات الأمان</translation>
    </message>
    <message>
        <source>Alarm Settings</source>
        <translation>إعدادات الإنذار</translation>
    </message>
    <message>
        <source>Alarm Duration (Seconds)</source>
        <translation>مدة الإنذار (ثوانٍ)</translation>
    </message>
    <message>
        <source>Same sensor notification timeout (Seconds)</source>
        <translation>مهلة إشعارات الحساس نفسه (ثوانٍ)</translation>
    </message>
    <message>
        <source>Alarm Status</source>
        <translation>حالة الإنذار</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
</context>
<context>
    <name>halvo::SceneEditV</name>
    <message>
        <source>New Scene</source>
        <translation>مشهد جديد</translation>
    </message>
    <message>
        <source>Scene Name</source>
        <translation>اسم المشهد</translation>
    </message>
    <message>
        <source>Unnamed</source>
        <translation>بلا اسم</translation>
    </message>
    <message>
        <source>Scene Outputs</source>
        <translation>مخارج المشهد</translation>
    </message>
    <message>
        <source>No outputs added yet</source>
        <translation>لم تُضف مخارج بعد</translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>إزالة</translation>
    </message>
    <message>
        <source>Add Output</source>
        <translation>إضافة مخرج</translation>
    </message>
    <message>
        <source>Enter scene name</source>
        <translation>أدخل اسم المشهد</translation>
    </message>
    <message>
        <source>No more outputs available</source>
        <translation>لا توجد مخارج أخرى متاحة</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>اختر المخرج</translation>
    </message>
    <message>
        <source>Select State</source>
        <translation>اختر الحالة</translation>
    </message>
</context>
<context>
    <name>halvo::ScenesV</name>
    <message>
        <source>The module sent more scenes than it can hold, or some numbered out of range; those are not shown</source>
        <translation>أرسلت الوحدة المشاهد أكثر مما تتسع له، أو بعضها بأرقام خارج النطاق؛ لا تُعرض هذه</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>المشاهد</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>إضافة</translation>
    </message>
    <message>
        <source>No scenes available</source>
        <translation>لا توجد مشاهد</translation>
    </message>
    <message>
        <source>Create First Scene</source>
        <translation>إنشاء أول مشهد</translation>
    </message>
    <message>
        <source>All scene numbers from 1 to 100 are in use. Delete a scene to add another.</source>
        <translation>جميع أرقام المشاهد من 1 إلى 100 مستخدمة. احذف مشهدًا لإضافة آخر.</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
    <message>
        <source>Executed</source>
        <translation>تم التنفيذ</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this scene?</source>
        <translation>هل أنت متأكد من حذف هذا المشهد؟</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>تم الحذف</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
</context>
<context>
    <name>halvo::SchedEditV</name>
    <message>
        <source>Edit schedule</source>
        <translation>تعديل الجدول</translation>
    </message>
    <message>
        <source>Enter a schedule name</source>
        <translation>أدخل اسم الجدول</translation>
    </message>
    <message>
        <source>Schedule name</source>
        <translation>اسم الجدول</translation>
    </message>
    <message>
        <source>Schedule type</source>
        <translation>نوع الجدول</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>أسبوعي</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>دوري</translation>
    </message>
    <message>
        <source>Days of Week</source>
        <translation>أيام الأسبوع</translation>
    </message>
    <message>
        <source>Sa</source>
        <translation>سبت</translation>
    </message>
    <message>
        <source>Su</source>
        <translation>أحد</translation>
    </message>
    <message>
        <source>Mo</source>
        <translation>إثن</translation>
    </message>
    <message>
        <source>Tu</source>
        <translation>ثلا</translation>
    </message>
    <message>
        <source>We</source>
        <translation>أرب</translation>
    </message>
    <message>
        <source>Th</source>
        <translation>خمي</translation>
    </message>
    <message>
        <source>Fr</source>
        <translation>جمع</translation>
    </message>
    <message>
        <source>Start times</source>
        <translation>أوقات البدء</translation>
    </message>
    <message>
        <source>No start time selected</source>
        <translation>لم يتم اختيار وقت بدء</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>إزالة</translation>
    </message>
    <message>
        <source>Add start time</source>
        <translation>إضافة وقت بدء</translation>
    </message>
    <message>
        <source>Repeat every</source>
        <translation>التكرار كل</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>يوم</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>ساعة</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>دقيقة</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>ثانية</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>وقت البدء</translation>
    </message>
    <message>
        <source>In %1 days, %2 hours and %3 minutes</source>
        <translation>بعد %1 أيام و%2 ساعات و%3 دقائق</translation>
    </message>
    <message>
        <source>Time Range</source>
        <translation>النطاق الزمني</translation>
    </message>
    <message>
        <source>No time ranges</source>
        <translation>لا توجد نطاقات زمنية</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 إلى %2</translation>
    </message>
    <message>
        <source>Add time range</source>
        <translation>إضافة نطاق زمني</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>المخارج</translation>
    </message>
    <message>
        <source>No output selected</source>
        <translation>لم يتم اختيار مخرج</translation>
    </message>
    <message>
        <source>Add Output</source>
        <translation>إضافة مخرج</translation>
    </message>
    <message>
        <source>Seasonal settings</source>
        <translation>الإعدادات الموسمية</translation>
    </message>
    <message>
        <source>Adjusts watering durations seasonally</source>
        <translation>يضبط مدد الري حسب الموسم</translation>
    </message>
    <message>
        <source>Use base durations year-round</source>
        <translation>استخدام المدد الأساسية طوال العام</translation>
    </message>
    <message>
        <source>Enabled %1%</source>
        <translation>مفعّل %1%</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>معطّل</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>الحساسات</translation>
    </message>
    <message>
        <source>No sensor conditions</source>
        <translation>لا توجد شروط حساسات</translation>
    </message>
    <message>
        <source>greater than</source>
        <translation>أكبر من</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>أصغر من</translation>
    </message>
    <message>
        <source>Add sensor condition</source>
        <translation>إضافة شرط حساس</translation>
    </message>
    <message>
        <source>You can select at most 5 start times</source>
        <translation>يمكنك اختيار 5 أوقات بدء كحد أقصى</translation>
    </message>
    <message>
        <source>The period is too long</source>
        <translation>الفترة طويلة جدًا</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>وقت الانتهاء</translation>
    </message>
    <message>
        <source>End time must be after start time</source>
        <translation>يجب أن يكون وقت الانتهاء بعد وقت البدء</translation>
    </message>
    <message>
        <source>All outputs are already added.</source>
        <translation>تمت إضافة جميع المخارج بالفعل.</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>المخرج %1</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>اختر مخرجًا</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this output?</source>
        <translation>هل أنت متأكد أنك تريد حذف هذا المخرج؟</translation>
    </message>
    <message>
        <source>No more sensors available.</source>
        <translation>لا توجد حساسات أخرى متاحة.</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>الحساس %1</translation>
    </message>
    <message>
        <source>Select sensor</source>
        <translation>اختر حساسًا</translation>
    </message>
    <message>
        <source>Select condition</source>
        <translation>اختر الشرط</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>القيمة</translation>
    </message>
    <message>
        <source>The module is gone</source>
        <translation>الوحدة لم تعد موجودة</translation>
    </message>
    <message>
        <source>Select days</source>
        <translation>اختر الأيام</translation>
    </message>
    <message>
        <source>Legacy v0 devices require exactly one weekly start time.</source>
        <translation>تتطلب أجهزة v0 القديمة وقت بدء أسبوعيًا واحدًا بالضبط.</translation>
    </message>
    <message>
        <source>Drag or press Alt+Up / Alt+Down to move</source>
        <translation>اسحب أو اضغط Alt+Up / Alt+Down للنقل</translation>
    </message>
</context>
<context>
    <name>halvo::SchedHomeV</name>
    <message>
        <source>The module sent more schedules than it can hold, or some numbered out of range; those are not shown</source>
        <translation>أرسلت الوحدة الجداول الزمنية أكثر مما تتسع له، أو بعضها بأرقام خارج النطاق؛ لا تُعرض هذه</translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>الجداول الزمنية</translation>
    </message>
    <message>
        <source>New</source>
        <translation>جديد</translation>
    </message>
    <message>
        <source>No schedules yet</source>
        <translation>لا توجد جداول بعد</translation>
    </message>
    <message>
        <source>Create a schedule to run outputs at the times you choose, daily, weekly, or on a custom interval.</source>
        <translation>أنشئ جدولًا لتشغيل المخارج في الأوقات التي تختارها، يوميًا أو أسبوعيًا أو على فاصل مخصص.</translation>
    </message>
    <message>
        <source>Create your first schedule</source>
        <translation>أنشئ جدولك الأول</translation>
    </message>
    <message>
        <source>At most %1 schedules can be created</source>
        <translation>يمكن إنشاء %1 جداول كحد أقصى</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>تم الحفظ</translation>
    </message>
    <message>
        <source>Run this schedule now?</source>
        <translation>تشغيل هذا الجدول الآن؟</translation>
    </message>
    <message>
        <source>Executed</source>
        <translation>تم التنفيذ</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this schedule?</source>
        <translation>هل أنت متأكد أنك تريد حذف هذا الجدول؟</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>تم الحذف</translation>
    </message>
</context>
<context>
    <name>halvo::SchedOutputEditV</name>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Wait %1 after schedule starts</source>
        <translation>انتظر %1 بعد بدء الجدول</translation>
    </message>
    <message>
        <source>Turn %1 %2</source>
        <translation>اجعل %2 على %1</translation>
    </message>
    <message>
        <source>Keep it %1 for %2</source>
        <translation>أبقه %1 لمدة %2</translation>
    </message>
    <message>
        <source>Then turn it %1</source>
        <translation>ثم اجعله %1</translation>
    </message>
    <message>
        <source>Leave it %1 until another command changes it</source>
        <translation>اتركه %1 حتى يغيّره أمر آخر</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>When this schedule runs</source>
        <translation>عند تشغيل هذا الجدول</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>التوقيت</translation>
    </message>
    <message>
        <source>Duration is zero</source>
        <translation>المدة صفر</translation>
    </message>
    <message>
        <source>Action when activated</source>
        <translation>الإجراء عند التفعيل</translation>
    </message>
    <message>
        <source>Command duration</source>
        <translation>مدة الأمر</translation>
    </message>
    <message>
        <source>How long the command stays applied</source>
        <translation>كم يبقى الأمر مطبقًا</translation>
    </message>
    <message>
        <source>Command delay</source>
        <translation>تأخير الأمر</translation>
    </message>
    <message>
        <source>Wait after the schedule starts, before applying this output command</source>
        <translation>الانتظار بعد بدء الجدول وقبل تطبيق أمر هذا المخرج</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>إعدادات متقدمة</translation>
    </message>
    <message>
        <source>Active duration</source>
        <translation>المدة الفعالة</translation>
    </message>
</context>
<context>
    <name>halvo::ScheduleClockStrip</name>
    <message>
        <source>Sync clock</source>
        <translation>مزامنة الساعة</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>تحقق مجددًا</translation>
    </message>
</context>
<context>
    <name>halvo::SeasonalDialog</name>
    <message>
        <source>Seasonal settings</source>
        <translation>الإعدادات الموسمية</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
    <message>
        <source>Enabled %1%</source>
        <translation>مفعّل %1%</translation>
    </message>
    <message>
        <source>Times will be adjusted according to the entered percentage</source>
        <translation>سيتم تعديل الأوقات وفقًا للنسبة المئوية المدخلة</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>معطّل</translation>
    </message>
    <message>
        <source>Times will be applied without changes</source>
        <translation>سيتم تطبيق الأوقات دون تغيير</translation>
    </message>
</context>
<context>
    <name>halvo::SecondPasswordDialog</name>
    <message>
        <source>Second password required</source>
        <translation>كلمة المرور الثانية مطلوبة</translation>
    </message>
    <message>
        <source>SMS code accepted. This account also has a second password set for extra protection.</source>
        <translation>تم قبول رمز الرسالة القصيرة. لهذا الحساب أيضًا كلمة مرور ثانية لمزيد من الحماية.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
    <message>
        <source>Enter second password</source>
        <translation>أدخل كلمة المرور الثانية</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>إظهار</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>إخفاء</translation>
    </message>
    <message>
        <source>Password is required for this account</source>
        <translation>كلمة المرور مطلوبة لهذا الحساب</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
</context>
<context>
    <name>halvo::SettingsV</name>
    <message>
        <source>System</source>
        <translation>النظام</translation>
    </message>
    <message>
        <source>Light mode</source>
        <translation>الوضع الفاتح</translation>
    </message>
    <message>
        <source>Dark mode</source>
        <translation>الوضع الداكن</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>About app</source>
        <translation>حول التطبيق</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>الإصدار: </translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>المظهر</translation>
    </message>
    <message>
        <source>App protection</source>
        <translation>حماية التطبيق</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>السمة</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>اللغة</translation>
    </message>
</context>
<context>
    <name>halvo::ShareWithV</name>
    <message>
        <source>Sharing</source>
        <translation>المشاركة</translation>
    </message>
    <message>
        <source>Module successfully shared. Restart the module to apply changes.</source>
        <translation>تمت مشاركة الوحدة بنجاح. أعد تشغيل الوحدة لتطبيق التغييرات.</translation>
    </message>
    <message>
        <source>After transfer, only the new owner can access this device. Are you sure?</source>
        <translation>بعد النقل، لن يتمكن من الوصول إلى هذا الجهاز إلا المالك الجديد. هل أنت متأكد؟</translation>
    </message>
    <message>
        <source>Are you sure you want to remove access for </source>
        <translation>هل تريد بالتأكيد إزالة الوصول لـ </translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>إزالة</translation>
    </message>
    <message>
        <source>Share with new user</source>
        <translation>مشاركة مع مستخدم جديد</translation>
    </message>
    <message>
        <source>Share with</source>
        <translation>مشاركة مع</translation>
    </message>
    <message>
        <source>Transfer ownership</source>
        <translation>نقل الملكية</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>رقم الهاتف</translation>
    </message>
</context>
<context>
    <name>halvo::SimUsersV</name>
    <message>
        <source>Error fetching data</source>
        <translation>خطأ في جلب البيانات</translation>
    </message>
    <message>
        <source>SIM users</source>
        <translation>مستخدمو SIM</translation>
    </message>
    <message>
        <source>Add SIM user</source>
        <translation>إضافة مستخدم SIM</translation>
    </message>
    <message>
        <source>No SIM users yet</source>
        <translation>لا يوجد مستخدمو SIM بعد</translation>
    </message>
    <message>
        <source>Add phone numbers that are allowed to call the device.</source>
        <translation>أضف أرقام الهواتف المسموح لها بالاتصال بالجهاز.</translation>
    </message>
    <message>
        <source>Remove SIM user </source>
        <translation>إزالة مستخدم SIM </translation>
    </message>
    <message>
        <source>This phone number is already added</source>
        <translation>تمت إضافة رقم الهاتف هذا بالفعل</translation>
    </message>
</context>
<context>
    <name>halvo::SirenActiveBanner</name>
    <message>
        <source>Alarm Siren</source>
        <translation>صفارة الإنذار</translation>
    </message>
    <message>
        <source>Alarm active</source>
        <translation>الإنذار نشط</translation>
    </message>
</context>
<context>
    <name>halvo::SourceBanner</name>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
</context>
<context>
    <name>halvo::StandInPage</name>
    <message>
        <source>This page is not available yet.</source>
        <translation>هذه الصفحة غير متاحة بعد.</translation>
    </message>
</context>
<context>
    <name>halvo::SubModuleInputV</name>
    <message>
        <source>Input </source>
        <translation>مدخل </translation>
    </message>
    <message>
        <source>Active</source>
        <translation>نشط</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>غير نشط</translation>
    </message>
</context>
<context>
    <name>halvo::SubModuleSwitchV</name>
    <message>
        <source>Output </source>
        <translation>مخرج </translation>
    </message>
    <message>
        <source>On</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
</context>
<context>
    <name>halvo::SupportEmojiPickerButton</name>
    <message>
        <source>Choose an emoji</source>
        <translation>اختر رمزًا تعبيريًا</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Emoji</source>
        <translation>رمز تعبيري</translation>
    </message>
</context>
<context>
    <name>halvo::SupportHubV</name>
    <message>
        <source>Contact support</source>
        <translation>الاتصال بالدعم</translation>
    </message>
    <message>
        <source>How can we help?</source>
        <translation>كيف يمكننا المساعدة؟</translation>
    </message>
    <message>
        <source>Ask a question or report a problem, then follow the conversation here.</source>
        <translation>اطرح سؤالًا أو أبلغ عن مشكلة، ثم تابع المحادثة هنا.</translation>
    </message>
    <message>
        <source>Ask for help</source>
        <translation>اطلب المساعدة</translation>
    </message>
    <message>
        <source>Your message becomes a support request you can return to at any time.</source>
        <translation>تصبح رسالتك طلب دعم يمكنك الرجوع إليه في أي وقت.</translation>
    </message>
    <message>
        <source>Active requests</source>
        <translation>الطلبات النشطة</translation>
    </message>
    <message>
        <source>Waiting for you</source>
        <translation>بانتظارك</translation>
    </message>
    <message>
        <source>My requests</source>
        <translation>طلباتي</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>Support is unavailable</source>
        <translation>الدعم غير متاح</translation>
    </message>
    <message>
        <source>We could not connect to support. Please try again shortly.</source>
        <translation>تعذر الاتصال بالدعم. يرجى المحاولة مرة أخرى بعد قليل.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>No requests yet</source>
        <translation>لا توجد طلبات بعد</translation>
    </message>
    <message>
        <source>Your support conversations will stay here.</source>
        <translation>ستبقى محادثات الدعم الخاصة بك هنا.</translation>
    </message>
</context>
<context>
    <name>halvo::SupportTicketV</name>
    <message>
        <source>Reply</source>
        <translation>الرد</translation>
    </message>
    <message>
        <source>Write your reply…</source>
        <translation>اكتب ردك…</translation>
    </message>
    <message>
        <source>Delete message</source>
        <translation>حذف الرسالة</translation>
    </message>
    <message>
        <source>Delete this message from your conversation?</source>
        <translation>هل تريد حذف هذه الرسالة من محادثتك؟</translation>
    </message>
    <message>
        <source>Updated device information sent</source>
        <translation>تم إرسال معلومات الجهاز المحدثة</translation>
    </message>
    <message>
        <source>Support requested updated device information</source>
        <translation>طلب الدعم معلومات محدثة عن الجهاز</translation>
    </message>
    <message>
        <source>Complete the requested checks, then send the updated device information.</source>
        <translation>أكمل الفحوصات المطلوبة، ثم أرسل معلومات الجهاز المحدثة.</translation>
    </message>
    <message>
        <source>Includes app/platform details; configuration, state, and telemetry for all known devices; and recent app, packet, command, and connection logs. Credentials and raw packet contents are removed.</source>
        <translation>يتضمن تفاصيل التطبيق والنظام؛ والإعدادات والحالة وبيانات القياس لجميع الأجهزة المعروفة؛ وسجلات التطبيق والحزم والأوامر والاتصال الأخيرة. تتم إزالة بيانات الاعتماد والمحتوى الخام للحزم.</translation>
    </message>
    <message>
        <source>Share diagnostics with support</source>
        <translation>مشاركة بيانات التشخيص مع الدعم</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>المحادثة</translation>
    </message>
    <message>
        <source>You</source>
        <translation>أنت</translation>
    </message>
    <message>
        <source>Velto support</source>
        <translation>دعم Velto</translation>
    </message>
    <message>
        <source>Sending a new reply will reopen this request.</source>
        <translation>سيؤدي إرسال رد جديد إلى إعادة فتح هذا الطلب.</translation>
    </message>
    <message>
        <source>Send reply</source>
        <translation>إرسال الرد</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>المرفقات</translation>
    </message>
    <message>
        <source>No screenshots or documents attached.</source>
        <translation>لا توجد لقطات شاشة أو مستندات مرفقة.</translation>
    </message>
    <message>
        <source>Support request created</source>
        <translation>تم إنشاء طلب الدعم</translation>
    </message>
    <message>
        <source>The support team is waiting for your reply.</source>
        <translation>فريق الدعم بانتظار ردك.</translation>
    </message>
    <message>
        <source>Reopen request</source>
        <translation>إعادة فتح الطلب</translation>
    </message>
    <message>
        <source>Mark solved</source>
        <translation>تم الحل</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>الاتصال بالدعم</translation>
    </message>
    <message>
        <source>Issue resolved?</source>
        <translation>هل تم حل المشكلة؟</translation>
    </message>
    <message>
        <source>Support is unavailable</source>
        <translation>الدعم غير متاح</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>No program on this computer opens %1. Choose where to save it.</source>
        <translation>لا يوجد برنامج على هذا الحاسوب يفتح %1. اختر مكانًا لحفظه.</translation>
    </message>
    <message>
        <source>Save attachment</source>
        <translation>حفظ المرفق</translation>
    </message>
    <message>
        <source>Attachment saved</source>
        <translation>تم حفظ المرفق</translation>
    </message>
    <message>
        <source>The attachment could not be saved there.</source>
        <translation>تعذّر حفظ المرفق هناك.</translation>
    </message>
</context>
<context>
    <name>halvo::TelegramConfigSheet</name>
    <message>
        <source>Telegram</source>
        <translation>تيليجرام</translation>
    </message>
    <message>
        <source>Configure your Telegram bot</source>
        <translation>اضبط بوت تيليجرام الخاص بك</translation>
    </message>
    <message>
        <source>Bot Token</source>
        <translation>رمز البوت</translation>
    </message>
    <message>
        <source>This field is required</source>
        <translation>هذا الحقل مطلوب</translation>
    </message>
    <message>
        <source>Chat ID</source>
        <translation>معرّف المحادثة</translation>
    </message>
    <message>
        <source>Create a bot via @BotFather on Telegram, then get your chat ID by messaging the bot and checking the updates API.</source>
        <translation>أنشئ بوتًا عبر ‎@BotFather في تيليجرام، ثم احصل على معرّف المحادثة بمراسلة البوت والتحقق من واجهة التحديثات.</translation>
    </message>
</context>
<context>
    <name>halvo::TextDialog</name>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>مسح</translation>
    </message>
</context>
<context>
    <name>halvo::UserNameDialog</name>
    <message>
        <source>What should others call you?</source>
        <translation>بماذا يناديك الآخرون؟</translation>
    </message>
    <message>
        <source>This name will appear to people who share devices with you and in device activity.</source>
        <translation>سيظهر هذا الاسم للأشخاص الذين يشاركونك الأجهزة وفي نشاط الأجهزة.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>ليس الآن</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>جارٍ الحفظ...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>Enter a name or choose Not now.</source>
        <translation>أدخل اسمًا أو اختر «ليس الآن».</translation>
    </message>
</context>
<context>
    <name>halvo::WDatePicker</name>
    <message>
        <source>Choose a date</source>
        <translation>اختر تاريخًا</translation>
    </message>
</context>
<context>
    <name>halvo::WDeviceNotFound</name>
    <message>
        <source>No new devices found yet.</source>
        <translation>لم يتم العثور على أجهزة جديدة بعد.</translation>
    </message>
    <message>
        <source>For faster connection, please check the following:</source>
        <translation>لاتصال أسرع، يرجى التحقق مما يلي:</translation>
    </message>
    <message>
        <source>Phone and device are connected to the same Wi-Fi network.</source>
        <translation>الهاتف والجهاز متصلان بشبكة Wi-Fi نفسها.</translation>
    </message>
    <message>
        <source>Turn off VPN temporarily.</source>
        <translation>أوقف VPN مؤقتًا.</translation>
    </message>
    <message>
        <source>In offline mode, modules on this network appear here by themselves and are switched directly. Sign in to see your account&apos;s modules and reach them from anywhere.</source>
        <translation>في وضع عدم الاتصال، تظهر الوحدات الموجودة على هذه الشبكة هنا تلقائيًا ويتم التحكم بها مباشرة. سجّل الدخول لرؤية وحدات حسابك والوصول إليها من أي مكان.</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>تسجيل الدخول</translation>
    </message>
</context>
<context>
    <name>halvo::WLastUpdate</name>
    <message>
        <source>Updated </source>
        <translation>تم التحديث </translation>
    </message>
    <message>
        <source>Update failed</source>
        <translation>فشل التحديث</translation>
    </message>
</context>
<context>
    <name>halvo::WNewDeviceCard</name>
    <message>
        <source>New device detected</source>
        <translation>تم اكتشاف جهاز جديد</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>المعرّف</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>إضافة</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>رفض</translation>
    </message>
    <message>
        <source>The device will not be added</source>
        <translation>لن تتم إضافة الجهاز</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>حسنًا</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message>
        <source>You can change this later from the Devices page in the side menu.</source>
        <translation>يمكنك تغيير ذلك لاحقًا من صفحة الأجهزة في القائمة الجانبية.</translation>
    </message>
</context>
<context>
    <name>halvo::WSS_ON_OFF</name>
    <message>
        <source>Off</source>
        <translation>إيقاف</translation>
    </message>
</context>
<context>
    <name>halvo::WSceneCard</name>
    <message>
        <source>Scene </source>
        <translation>مشهد </translation>
    </message>
</context>
<context>
    <name>halvo::WSheetFrame</name>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>تم</translation>
    </message>
</context>
<context>
    <name>halvo::WTextField</name>
    <message>
        <source>Enter a whole number</source>
        <translation>أدخل عددًا صحيحًا</translation>
    </message>
    <message>
        <source>Enter a number from %1 to %2</source>
        <translation>أدخل رقمًا من %1 إلى %2</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as 192.168.1.20, optionally with a port</source>
        <translation>أدخل عنوان IPv4 مثل 192.168.1.20، مع منفذ عند الحاجة</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>إخفاء</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>إظهار</translation>
    </message>
</context>
<context>
    <name>halvo::WebhookConfigSheet</name>
    <message>
        <source>Webhook</source>
        <translation>خطاف الويب</translation>
    </message>
    <message>
        <source>Configure your webhook endpoint</source>
        <translation>اضبط نقطة نهاية خطاف الويب</translation>
    </message>
    <message>
        <source>Webhook URL</source>
        <translation>رابط خطاف الويب</translation>
    </message>
    <message>
        <source>HTTP Method</source>
        <translation>طريقة HTTP</translation>
    </message>
    <message>
        <source>Custom Headers (Optional)</source>
        <translation>ترويسات مخصصة (اختياري)</translation>
    </message>
    <message>
        <source>Header Name</source>
        <translation>اسم الترويسة</translation>
    </message>
    <message>
        <source>Header Value</source>
        <translation>قيمة الترويسة</translation>
    </message>
    <message>
        <source>Your server will receive a POST request with JSON payload containing the alert details.</source>
        <translation>سيتلقى خادمك طلب POST بحمولة JSON تحتوي على تفاصيل التنبيه.</translation>
    </message>
</context>
<context>
    <name>halvo::devices::DeviceCard</name>
    <message>
        <source>Manual</source>
        <translation>يدوي</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>تلقائي</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>إصدار البرنامج الثابت</translation>
    </message>
    <message>
        <source>Hardware version</source>
        <translation>إصدار العتاد</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>إظهار</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>إخفاء</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>إزالة</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
</context>
<context>
    <name>halvo::ui::AppBootstrap</name>
    <message>
        <source>No system keyring answered: module passwords and your sign-in are kept only until the app closes.</source>
        <translation>لم تستجب أي سلسلة مفاتيح للنظام: تُحفظ كلمات مرور الوحدات وتسجيل دخولك فقط حتى إغلاق التطبيق.</translation>
    </message>
</context>
</TS>
