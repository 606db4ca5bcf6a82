<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fa">
<context>
    <name>ACTexts</name>
    <message>
        <source>Disabled</source>
        <translation>غیرفعال</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 ثانیه</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 ثانیه</translation>
    </message>
    <message>
        <source>Sensor </source>
        <translation>سنسور </translation>
    </message>
    <message>
        <source>Value</source>
        <translation>مقدار</translation>
    </message>
    <message>
        <source>Controller name cannot be empty</source>
        <translation>نام کنترل‌گر نمی‌تواند خالی باشد</translation>
    </message>
    <message>
        <source>Sensor not selected</source>
        <translation>سنسور انتخاب نشده است</translation>
    </message>
</context>
<context>
    <name>AC_t</name>
    <message>
        <source>N/A</source>
        <translation>نامشخص</translation>
    </message>
    <message>
        <source>Bang-Bang</source>
        <translation>دومرحله‌ای (روشن/خاموش)</translation>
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
        <translation>هشدار فعال شد</translation>
    </message>
    <message>
        <source>Alarm Armed</source>
        <translation>دزدگیر فعال شد</translation>
    </message>
    <message>
        <source>Alarm Disarmed</source>
        <translation>دزدگیر غیرفعال شد</translation>
    </message>
    <message>
        <source>Run schedule</source>
        <translation>اجرای برنامه</translation>
    </message>
    <message>
        <source>Push Notification</source>
        <translation>اعلان فوری</translation>
    </message>
    <message>
        <source>Instant alerts to your phone</source>
        <translation>هشدار فوری روی گوشی شما</translation>
    </message>
    <message>
        <source>Cloud SMS</source>
        <translation>پیامک ابری</translation>
    </message>
    <message>
        <source>SMS via cloud server (uses credit)</source>
        <translation>پیامک از طریق سرور ابری (از اعتبار کم می‌شود)</translation>
    </message>
    <message>
        <source>Cloud Call</source>
        <translation>تماس ابری</translation>
    </message>
    <message>
        <source>Voice call via cloud server (uses credit)</source>
        <translation>تماس صوتی از طریق سرور ابری (از اعتبار کم می‌شود)</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>پیامک</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>تماس</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>برای تغییر این تنظیم به Wi‑Fi محلی دستگاه وصل شوید</translation>
    </message>
    <message>
        <source>Error saving changes</source>
        <translation>خطا در ذخیره تغییرات</translation>
    </message>
</context>
<context>
    <name>AppLocalizations</name>
    <message>
        <source>ID</source>
        <translation>شناسه</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>تماس</translation>
    </message>
    <message>
        <source>Bang-Bang</source>
        <translation>دومرحله‌ای (روشن/خاموش)</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>نامشخص</translation>
    </message>
</context>
<context>
    <name>CardMenu</name>
    <message>
        <source>Run once</source>
        <translation>یک‌بار اجرا</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>ویرایش</translation>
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
        <translation>خطای اتصال</translation>
    </message>
    <message>
        <source>Error sending data</source>
        <translation>خطا در ارسال داده‌ها</translation>
    </message>
</context>
<context>
    <name>DevCrashBadge</name>
    <message>
        <source>Crash reported: %1</source>
        <translation>گزارش خرابی: %1</translation>
    </message>
</context>
<context>
    <name>EventActor</name>
    <message>
        <source>Android app</source>
        <translation>اپ اندروید</translation>
    </message>
    <message>
        <source>iOS app</source>
        <translation>اپ iOS</translation>
    </message>
    <message>
        <source>Windows app</source>
        <translation>اپ ویندوز</translation>
    </message>
    <message>
        <source>Web app</source>
        <translation>وب‌اپ</translation>
    </message>
    <message>
        <source>App</source>
        <translation>اپ</translation>
    </message>
    <message>
        <source>Local connection</source>
        <translation>اتصال محلی</translation>
    </message>
    <message>
        <source>Remote connection</source>
        <translation>اتصال از راه دور</translation>
    </message>
    <message>
        <source>Local web interface</source>
        <translation>رابط وب محلی</translation>
    </message>
    <message>
        <source>RF remote</source>
        <translation>ریموت RF</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>برنامه</translation>
    </message>
    <message>
        <source>Physical input</source>
        <translation>ورودی فیزیکی</translation>
    </message>
    <message>
        <source>Automatic control</source>
        <translation>کنترل خودکار</translation>
    </message>
    <message>
        <source>System</source>
        <translation>سیستم</translation>
    </message>
</context>
<context>
    <name>GroupEditV</name>
    <message>
        <source>Input %1</source>
        <translation>ورودی %1</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>سنسور %1</translation>
    </message>
</context>
<context>
    <name>Handlers</name>
    <message>
        <source>Error sending data</source>
        <translation>خطا در ارسال داده</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>ذخیره شد</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>حذف شد</translation>
    </message>
    <message>
        <source>Executed</source>
        <translation>اجرا شد</translation>
    </message>
    <message>
        <source>Not implemented</source>
        <translation>پیاده‌سازی نشده است</translation>
    </message>
    <message>
        <source>Saved, restarting...</source>
        <translation>ذخیره شد، در حال راه‌اندازی مجدد...</translation>
    </message>
    <message>
        <source>This will remove your remote access to %1 from VELTO servers and delete this device&apos;s local cache from this app. Restoring access may require being physically near the device and adding it again. Continue?</source>
        <translation>با این کار دسترسی راه دور شما به %1 از سرورهای VELTO حذف می‌شود و داده‌های محلی این دستگاه از این برنامه پاک می‌شود. بازگرداندن دسترسی ممکن است نیاز داشته باشد کنار دستگاه باشید و دوباره آن را اضافه کنید. ادامه می‌دهید؟</translation>
    </message>
    <message>
        <source>Remove?</source>
        <translation>حذف شود؟</translation>
    </message>
    <message>
        <source>Unable to send data to module</source>
        <translation>ارسال داده به ماژول ممکن نیست</translation>
    </message>
    <message>
        <source>The module&apos;s settings are not known yet. Wait until it has been reached once.</source>
        <translation>تنظیمات این ماژول هنوز معلوم نیست. صبر کنید تا یک بار به آن وصل شوید.</translation>
    </message>
    <message>
        <source>The module&apos;s settings can be changed only on its local network.</source>
        <translation>تنظیمات ماژول فقط در شبکهٔ محلی آن قابل تغییر است.</translation>
    </message>
    <message>
        <source>Failed to save settings</source>
        <translation>ذخیره تنظیمات ناموفق بود</translation>
    </message>
    <message>
        <source>Error configuring module</source>
        <translation>خطا در پیکربندی ماژول</translation>
    </message>
    <message>
        <source>Failed to set time</source>
        <translation>تنظیم زمان ناموفق بود</translation>
    </message>
    <message>
        <source>Deleted from this app, but remote access was not removed from the servers.</source>
        <translation>از این برنامه حذف شد، اما دسترسی از راه دور از سرورها برداشته نشد.</translation>
    </message>
</context>
<context>
    <name>IRRemotesV</name>
    <message>
        <source>Code name</source>
        <translation>نام کد</translation>
    </message>
    <message>
        <source>Device (optional)</source>
        <translation>دستگاه (اختیاری)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>ندارد</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>دستگاه</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>پروتکل</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>مقدار</translation>
    </message>
    <message>
        <source>Raw samples</source>
        <translation>نمونه‌های خام</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>بستن</translation>
    </message>
</context>
<context>
    <name>IfBase</name>
    <message>
        <source>Sat</source>
        <translation>شنبه</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>یکشنبه</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>دوشنبه</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>سه‌شنبه</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>چهارشنبه</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>پنجشنبه</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>جمعه</translation>
    </message>
    <message>
        <source>For more than %1 seconds </source>
        <translation>بیش از %1 ثانیه </translation>
    </message>
    <message>
        <source>Invalid type</source>
        <translation>نوع نامعتبر</translation>
    </message>
    <message>
        <source>more than</source>
        <translation>بیشتر از</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>کمتر از</translation>
    </message>
    <message>
        <source>on</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>Input %1 was %2 </source>
        <translation>ورودی %1 %2 بود </translation>
    </message>
    <message>
        <source>Output %1 was %2 </source>
        <translation>خروجی %1 %2 بود </translation>
    </message>
    <message>
        <source>Temperature is %1 %2</source>
        <translation>دما %1 %2 است</translation>
    </message>
    <message>
        <source>Humidity is %1 %2</source>
        <translation>رطوبت %1 %2 است</translation>
    </message>
    <message>
        <source>Level meter is %1 %2</source>
        <translation>سطح‌سنج %1 %2 است</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>سنسور %1</translation>
    </message>
    <message>
        <source>%1 %2 is %3 %4</source>
        <translation>%2 %1 %3 %4 است</translation>
    </message>
    <message>
        <source>Internet is connected</source>
        <translation>اینترنت وصل است</translation>
    </message>
    <message>
        <source>Internet is not connected</source>
        <translation>اینترنت وصل نیست</translation>
    </message>
    <message>
        <source>Security mode is %1</source>
        <translation>حالت امنیتی %1 است</translation>
    </message>
    <message>
        <source>Security runtime is %1</source>
        <translation>وضعیت اجرای امنیتی %1 است</translation>
    </message>
    <message>
        <source>Time is NOT between %1 and %2 on %3</source>
        <translation>زمان بین %1 و %2 در %3 نیست</translation>
    </message>
    <message>
        <source>Time is between %1 and %2 on %3</source>
        <translation>زمان بین %1 و %2 در %3 است</translation>
    </message>
    <message>
        <source>RF %1 triggered</source>
        <translation>RF %1 فعال شد</translation>
    </message>
    <message>
        <source>RF remote code %1 received</source>
        <translation>کد ریموت RF %1 دریافت شد</translation>
    </message>
    <message>
        <source>RF trigger</source>
        <translation>تریگر RF</translation>
    </message>
    <message>
        <source>IR remote code #%1 received</source>
        <translation>کد ریموت IR #%1 دریافت شد</translation>
    </message>
    <message>
        <source>IR remote hash %1 received</source>
        <translation>هش ریموت IR %1 دریافت شد</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>ورودی</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>خروجی</translation>
    </message>
    <message>
        <source>%1 was %2 </source>
        <translation>%1 %2 بود </translation>
    </message>
    <message>
        <source>%1 is %2 %3</source>
        <translation>%1 %2 %3 است</translation>
    </message>
    <message>
        <source>Time is NOT between %1 and %2, every day</source>
        <translation>زمان هر روز بین %1 و %2 نیست</translation>
    </message>
    <message>
        <source>Time is between %1 and %2, every day</source>
        <translation>زمان هر روز بین %1 و %2 است</translation>
    </message>
</context>
<context>
    <name>LatestChangesService</name>
    <message>
        <source>A new version of the app has been released.</source>
        <translation>نسخهٔ جدیدی از برنامه منتشر شده است.</translation>
    </message>
    <message>
        <source>To update the current apps, upgrade your module from the Update section to a version higher than 3.10.</source>
        <translation>برای به‌روزرسانی برنامه‌های فعلی، ماژول خود را از بخش به‌روزرسانی به نسخه‌ای بالاتر از 3.10 ارتقا دهید.</translation>
    </message>
    <message>
        <source>If you can&apos;t update the module, download app version 3.00.30 from the website.</source>
        <translation>اگر نمی‌توانید ماژول را به‌روزرسانی کنید، نسخهٔ 3.00.30 برنامه را از وب‌سایت دریافت کنید.</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>به‌روزرسانی</translation>
    </message>
</context>
<context>
    <name>LocationDrawerSection</name>
    <message>
        <source>All</source>
        <translation>همه</translation>
    </message>
    <message>
        <source>Unassigned</source>
        <translation>بدون مکان</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>دستی</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>نوع</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>وضعیت</translation>
    </message>
    <message>
        <source>Edit manual order</source>
        <translation>ویرایش ترتیب دستی</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>مکان‌ها</translation>
    </message>
    <message>
        <source>Sort modules</source>
        <translation>مرتب‌سازی ماژول‌ها</translation>
    </message>
    <message>
        <source>Manage locations</source>
        <translation>مدیریت مکان‌ها</translation>
    </message>
</context>
<context>
    <name>ModbusSettingsV</name>
    <message>
        <source>Connection error</source>
        <translation>خطای اتصال</translation>
    </message>
    <message>
        <source>Enter slave ID</source>
        <translation>شناسه Slave را وارد کنید</translation>
    </message>
    <message>
        <source>Slave ID must be numeric</source>
        <translation>شناسه Slave باید عدد باشد</translation>
    </message>
    <message>
        <source>Slave ID must be positive</source>
        <translation>شناسه Slave باید مثبت باشد</translation>
    </message>
    <message>
        <source>Enter baud rate</source>
        <translation>نرخ باود را وارد کنید</translation>
    </message>
    <message>
        <source>Baud rate must be numeric</source>
        <translation>نرخ باود باید عدد باشد</translation>
    </message>
    <message>
        <source>Baud rate must be at least 9600</source>
        <translation>نرخ باود باید حداقل 9600 باشد</translation>
    </message>
</context>
<context>
    <name>ModuleCardCommands</name>
    <message>
        <source>Error sending data</source>
        <translation>خطا در ارسال داده‌ها</translation>
    </message>
</context>
<context>
    <name>ModuleDinsEV</name>
    <message>
        <source>Detached</source>
        <translation>مستقل</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>لبه‌ای</translation>
    </message>
    <message>
        <source>Momentary</source>
        <translation>لحظه‌ای</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>تغییر وضعیت</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>خروجی %1</translation>
    </message>
</context>
<context>
    <name>ModuleDoutsEV</name>
    <message>
        <source>Turn Off</source>
        <translation>خاموش شود</translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation>روشن شود</translation>
    </message>
    <message>
        <source>Keep last state</source>
        <translation>حفظ آخرین وضعیت</translation>
    </message>
    <message>
        <source>Startup state</source>
        <translation>وضعیت هنگام روشن شدن</translation>
    </message>
</context>
<context>
    <name>ModuleEvent</name>
    <message>
        <source>Output %1</source>
        <translation>خروجی %1</translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>Input %1 became Active</source>
        <translation>ورودی %1 فعال شد</translation>
    </message>
    <message>
        <source>Input %1 became Inactive</source>
        <translation>ورودی %1 غیرفعال شد</translation>
    </message>
    <message>
        <source>Device booted</source>
        <translation>دستگاه راه‌اندازی شد</translation>
    </message>
    <message>
        <source>Device rebooted</source>
        <translation>دستگاه دوباره راه‌اندازی شد</translation>
    </message>
    <message>
        <source>Device online</source>
        <translation>دستگاه آنلاین شد</translation>
    </message>
    <message>
        <source>Device offline</source>
        <translation>دستگاه آفلاین شد</translation>
    </message>
    <message>
        <source>Schedule %1 executed</source>
        <translation>برنامه %1 اجرا شد</translation>
    </message>
    <message>
        <source>IFTTT task executed</source>
        <translation>وظیفه IFTTT اجرا شد</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>سناریوها</translation>
    </message>
    <message>
        <source>Alarm armed</source>
        <translation>دزدگیر فعال شد</translation>
    </message>
    <message>
        <source>Alarm disarmed</source>
        <translation>دزدگیر غیرفعال شد</translation>
    </message>
    <message>
        <source>Zone %1 triggered</source>
        <translation>زون %1 تحریک شد</translation>
    </message>
    <message>
        <source>Siren on</source>
        <translation>آژیر روشن شد</translation>
    </message>
    <message>
        <source>Siren off</source>
        <translation>آژیر خاموش شد</translation>
    </message>
    <message>
        <source>All</source>
        <translation>همه</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>امنیتی</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>برنامه</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>فعالیت</translation>
    </message>
    <message>
        <source>System</source>
        <translation>سیستم</translation>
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
        <translation>در دسترس نیست</translation>
    </message>
    <message>
        <source>Wi‑Fi</source>
        <translation>Wi‑Fi</translation>
    </message>
    <message>
        <source>Local connection active; this older firmware may report Wi-Fi incorrectly</source>
        <translation>اتصال محلی برقرار است؛ این نسخهٔ قدیمی فریمور ممکن است وضعیت Wi-Fi را نادرست گزارش کند</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>قطع</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>اینترنت</translation>
    </message>
    <message>
        <source>Not known right now</source>
        <translation>فعلاً نامشخص</translation>
    </message>
    <message>
        <source>Local connection</source>
        <translation>اتصال محلی</translation>
    </message>
    <message>
        <source>Local IP</source>
        <translation>IP محلی</translation>
    </message>
    <message>
        <source>MAC</source>
        <translation>MAC</translation>
    </message>
    <message>
        <source>GPRS is connected, but internet data is failing.</source>
        <translation>GPRS متصل است، اما دادهٔ اینترنت کار نمی‌کند.</translation>
    </message>
</context>
<context>
    <name>ModuleSettingsV</name>
    <message>
        <source>General settings</source>
        <translation>تنظیمات عمومی</translation>
    </message>
    <message>
        <source>Network settings</source>
        <translation>تنظیمات شبکه</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>ورودی‌ها</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>اعلان‌ها</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>رویدادها</translation>
    </message>
    <message>
        <source>Internet connection</source>
        <translation>اتصال اینترنت</translation>
    </message>
    <message>
        <source>MQTT settings</source>
        <translation>تنظیمات MQTT</translation>
    </message>
    <message>
        <source>Modbus server</source>
        <translation>سرور Modbus</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>اشتراک‌گذاری</translation>
    </message>
    <message>
        <source>Security settings</source>
        <translation>تنظیمات امنیتی</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>سناریوها</translation>
    </message>
    <message>
        <source>Advanced controllers</source>
        <translation>کنترل‌گرهای پیشرفته</translation>
    </message>
    <message>
        <source>IR remotes</source>
        <translation>ریموت‌های IR</translation>
    </message>
    <message>
        <source>SIM users</source>
        <translation>کاربران سیم‌کارت</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>تنظیم زمان</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>اطلاعات دستگاه</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>به‌روزرسانی</translation>
    </message>
    <message>
        <source>General</source>
        <translation>عمومی</translation>
    </message>
    <message>
        <source>Connectivity</source>
        <translation>اتصال</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>امنیت</translation>
    </message>
    <message>
        <source>Automation</source>
        <translation>اتوماسیون</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>دستگاه</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>در دسترس نیست</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>برای تغییر این تنظیم، به وای‌فای محلی دستگاه وصل شوید</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>خطای اتصال</translation>
    </message>
    <message>
        <source>Set device time using phone time?</source>
        <translation>زمان دستگاه با زمان گوشی تنظیم شود؟</translation>
    </message>
    <message>
        <source>Device time set</source>
        <translation>زمان دستگاه تنظیم شد</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
</context>
<context>
    <name>NivoSettingsV</name>
    <message>
        <source>Cubic</source>
        <translation>مکعبی</translation>
    </message>
    <message>
        <source>Vertical cylinder</source>
        <translation>استوانه عمودی</translation>
    </message>
    <message>
        <source>Horizontal cylinder</source>
        <translation>استوانه افقی</translation>
    </message>
    <message>
        <source>Lookup table</source>
        <translation>جدول مقادیر</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>نامشخص</translation>
    </message>
</context>
<context>
    <name>OutputTimelinePreview</name>
    <message>
        <source>Output %1</source>
        <translation>خروجی %1</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>Close</source>
        <translation>بستن</translation>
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
        <translation>سنسور غیرفعال است و هشدار نمی‌دهد</translation>
    </message>
</context>
<context>
    <name>ReplyError</name>
    <message>
        <source>Connection error</source>
        <translation>خطای اتصال</translation>
    </message>
</context>
<context>
    <name>SSRemoteAction</name>
    <message>
        <source>None</source>
        <translation>هیچ</translation>
    </message>
    <message>
        <source>Disarm</source>
        <translation>غیرفعال‌سازی</translation>
    </message>
</context>
<context>
    <name>SSRuntimeState</name>
    <message>
        <source>Idle</source>
        <translation>آماده</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>هشدار</translation>
    </message>
    <message>
        <source>Trouble</source>
        <translation>اشکال</translation>
    </message>
</context>
<context>
    <name>SSSensor</name>
    <message>
        <source>Unnamed</source>
        <translation>بی‌نام</translation>
    </message>
</context>
<context>
    <name>SSSensorType</name>
    <message>
        <source>Wired</source>
        <translation>سیمی</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>بی‌سیم</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>ریموت</translation>
    </message>
    <message>
        <source>Connected via cable to the module input</source>
        <translation>با کابل به ورودی ماژول وصل است</translation>
    </message>
    <message>
        <source>RF wireless sensor (433MHz)</source>
        <translation>سنسور بی‌سیم RF (433MHz)</translation>
    </message>
    <message>
        <source>RF remote control for arming/disarming</source>
        <translation>ریموت RF برای فعال و غیرفعال کردن</translation>
    </message>
</context>
<context>
    <name>SSSensorZone</name>
    <message>
        <source>Unknown</source>
        <translation>نامشخص</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
</context>
<context>
    <name>SSSettingsV</name>
    <message>
        <source>Error setting module</source>
        <translation>خطا در تنظیم ماژول</translation>
    </message>
    <message>
        <source>Error getting information</source>
        <translation>خطا در دریافت اطلاعات</translation>
    </message>
</context>
<context>
    <name>SSState</name>
    <message>
        <source>Unknown</source>
        <translation>نامشخص</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>Away</source>
        <translation>بیرون از خانه</translation>
    </message>
    <message>
        <source>Stay</source>
        <translation>در خانه</translation>
    </message>
    <message>
        <source>Night</source>
        <translation>شب</translation>
    </message>
</context>
<context>
    <name>SceneEditV</name>
    <message>
        <source>Output %1</source>
        <translation>خروجی %1</translation>
    </message>
</context>
<context>
    <name>SchedEditV</name>
    <message>
        <source>Select time</source>
        <translation>انتخاب زمان</translation>
    </message>
    <message>
        <source>Pick a date within a year</source>
        <translation>تاریخی تا یک سال آینده انتخاب کنید</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>زمان شروع</translation>
    </message>
</context>
<context>
    <name>ScheduleCard</name>
    <message>
        <source>Schedule %1</source>
        <translation>برنامه %1</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>هفتگی</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>دوره‌ای</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>امروز</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>فردا</translation>
    </message>
    <message>
        <source>Next run unavailable</source>
        <translation>اجرای بعدی نامشخص است</translation>
    </message>
    <message>
        <source>Next run: %1 at %2</source>
        <translation>اجرای بعدی: %1 ساعت %2</translation>
    </message>
    <message>
        <source>Next scheduled time: %1 at %2</source>
        <translation>زمان برنامه‌ریزی‌شده بعدی: %1 ساعت %2</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>متوقف</translation>
    </message>
    <message>
        <source>Schedule setup is incomplete</source>
        <translation>تنظیم برنامه کامل نیست</translation>
    </message>
    <message>
        <source>No run matches the current time windows</source>
        <translation>هیچ اجرایی با بازه‌های زمانی فعلی جور نیست</translation>
    </message>
    <message>
        <source>in %1</source>
        <translation>%1 دیگر</translation>
    </message>
    <message>
        <source>Set for %1 device time</source>
        <translation>تنظیم‌شده برای %1 به وقت دستگاه</translation>
    </message>
    <message>
        <source>Select days</source>
        <translation>انتخاب روزها</translation>
    </message>
    <message>
        <source>No start time selected</source>
        <translation>زمان شروعی انتخاب نشده</translation>
    </message>
    <message>
        <source>Every %1</source>
        <translation>هر %1</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 مورد دیگر</translation>
    </message>
    <message>
        <source>%1 Output</source>
        <translation>%1 خروجی</translation>
    </message>
    <message>
        <source>%1 Outputs</source>
        <translation>%1 خروجی</translation>
    </message>
</context>
<context>
    <name>ScheduleClockStrip</name>
    <message>
        <source>Connect to the same Wi-Fi as the device to sync its clock.</source>
        <translation>برای همگام‌سازی ساعت دستگاه، به همان Wi-Fi دستگاه وصل شوید.</translation>
    </message>
    <message>
        <source>Set device time using phone time?</source>
        <translation>ساعت دستگاه با ساعت گوشی تنظیم شود؟</translation>
    </message>
    <message>
        <source>Device clock updated</source>
        <translation>ساعت دستگاه به‌روز شد</translation>
    </message>
    <message>
        <source>Failed to set time</source>
        <translation>تنظیم ساعت ناموفق بود</translation>
    </message>
    <message>
        <source>Device time is not set</source>
        <translation>ساعت دستگاه تنظیم نشده است</translation>
    </message>
    <message>
        <source>Schedules will not run until the device clock is set.</source>
        <translation>تا ساعت دستگاه تنظیم نشود، برنامه‌ها اجرا نمی‌شوند.</translation>
    </message>
    <message>
        <source>Device time needs checking</source>
        <translation>ساعت دستگاه باید بررسی شود</translation>
    </message>
    <message>
        <source>The last clock reading is too old to predict the next run.</source>
        <translation>آخرین خوانش ساعت برای پیش‌بینی اجرای بعدی خیلی قدیمی است.</translation>
    </message>
    <message>
        <source>Device time is unavailable</source>
        <translation>ساعت دستگاه در دسترس نیست</translation>
    </message>
    <message>
        <source>This device has not reported a usable clock reading.</source>
        <translation>این دستگاه خوانش قابل‌استفاده‌ای از ساعت گزارش نکرده است.</translation>
    </message>
    <message>
        <source>Device clock is %1 fast</source>
        <translation>ساعت دستگاه %1 جلو است</translation>
    </message>
    <message>
        <source>Device clock is %1 slow</source>
        <translation>ساعت دستگاه %1 عقب است</translation>
    </message>
    <message>
        <source>Schedules will run based on the device clock.</source>
        <translation>برنامه‌ها بر اساس ساعت دستگاه اجرا می‌شوند.</translation>
    </message>
    <message>
        <source>Device time zone is unavailable</source>
        <translation>منطقه زمانی دستگاه در دسترس نیست</translation>
    </message>
    <message>
        <source>The device has not reported the time zone needed to predict scheduled runs.</source>
        <translation>دستگاه منطقه زمانی لازم برای پیش‌بینی اجراها را گزارش نکرده است.</translation>
    </message>
    <message>
        <source>Device and phone use different time zones</source>
        <translation>دستگاه و گوشی در منطقه‌های زمانی متفاوتی هستند</translation>
    </message>
    <message>
        <source>Schedules use device time (%1); your phone uses %2.</source>
        <translation>برنامه‌ها از وقت دستگاه (%1) استفاده می‌کنند؛ گوشی شما از %2.</translation>
    </message>
</context>
<context>
    <name>ScheduleM</name>
    <message>
        <source>Sa</source>
        <translation>ش</translation>
    </message>
    <message>
        <source>Su</source>
        <translation>ی</translation>
    </message>
    <message>
        <source>Mo</source>
        <translation>د</translation>
    </message>
    <message>
        <source>Tu</source>
        <translation>س</translation>
    </message>
    <message>
        <source>We</source>
        <translation>چ</translation>
    </message>
    <message>
        <source>Th</source>
        <translation>پ</translation>
    </message>
    <message>
        <source>Fr</source>
        <translation>ج</translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>%1 min %2</source>
        <translation>%2 به مدت %1 دقیقه</translation>
    </message>
    <message>
        <source>After %1, %2 %3</source>
        <translation>پس از %1، %3 به مدت %2</translation>
    </message>
    <message>
        <source>Select days</source>
        <translation>انتخاب روزها</translation>
    </message>
    <message>
        <source>Select times</source>
        <translation>انتخاب زمان‌ها</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 روز</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 روز</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 ساعت</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 ساعت</translation>
    </message>
    <message>
        <source>1 minute</source>
        <translation>1 دقیقه</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 دقیقه</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 ثانیه</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 ثانیه</translation>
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
        <translation>انتخاب ورودی</translation>
    </message>
    <message>
        <source>Select which wired input to use for this sensor</source>
        <translation>ورودی سیمی این سنسور را انتخاب کنید</translation>
    </message>
    <message>
        <source>Input </source>
        <translation>ورودی </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>انتخاب</translation>
    </message>
</context>
<context>
    <name>SensorCard</name>
    <message>
        <source>No data</source>
        <translation>داده‌ای نیست</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>Temperature &amp; Humidity</source>
        <translation>دما و رطوبت</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>دما</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>رطوبت</translation>
    </message>
</context>
<context>
    <name>SensorCardUtils</name>
    <message>
        <source>Unknown</source>
        <translation>نامشخص</translation>
    </message>
    <message>
        <source>not current</source>
        <translation>به‌روز نیست</translation>
    </message>
</context>
<context>
    <name>SensorState2</name>
    <message>
        <source>Remote Err</source>
        <translation>خطای راه دور</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطا</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>قطع</translation>
    </message>
    <message>
        <source>Not Found</source>
        <translation>یافت نشد</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>نامشخص</translation>
    </message>
</context>
<context>
    <name>SensorTypeDialog</name>
    <message>
        <source>Input type</source>
        <translation>نوع ورودی</translation>
    </message>
    <message>
        <source>Choose the type of sensor you want to add</source>
        <translation>نوع سنسوری را که می‌خواهید اضافه کنید انتخاب کنید</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
</context>
<context>
    <name>SensorType_t</name>
    <message>
        <source>Unknown</source>
        <translation>نامشخص</translation>
    </message>
    <message>
        <source>Temperature &amp; Humidity</source>
        <translation>دما و رطوبت</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>دما</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>رطوبت</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>فاصله</translation>
    </message>
    <message>
        <source>Liter</source>
        <translation>لیتر</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>آزمایشی</translation>
    </message>
    <message>
        <source>Water level</source>
        <translation>سطح آب</translation>
    </message>
    <message>
        <source>Level sensor power</source>
        <translation>برق سنسور سطح</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>The module did not answer in time.</source>
        <translation>ماژول به‌موقع پاسخ نداد.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>کنار گذاشتن</translation>
    </message>
</context>
<context>
    <name>SimUsersV</name>
    <message>
        <source>Edit</source>
        <translation>ویرایش</translation>
    </message>
    <message>
        <source>Add SIM user</source>
        <translation>افزودن کاربر سیم‌کارت</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>اختیاری</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>شماره تلفن</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>لطفاً شماره تلفن خود را وارد کنید</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>حذف</translation>
    </message>
</context>
<context>
    <name>Support</name>
    <message>
        <source>Received</source>
        <translation>دریافت شد</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>در حال بررسی</translation>
    </message>
    <message>
        <source>Waiting for you</source>
        <translation>در انتظار شما</translation>
    </message>
    <message>
        <source>Resolved</source>
        <translation>حل شد</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>بسته شد</translation>
    </message>
    <message>
        <source>Account and access</source>
        <translation>حساب و دسترسی</translation>
    </message>
    <message>
        <source>App or website</source>
        <translation>اپ یا وب‌سایت</translation>
    </message>
    <message>
        <source>Connectivity</source>
        <translation>اتصال</translation>
    </message>
    <message>
        <source>Device problem</source>
        <translation>مشکل دستگاه</translation>
    </message>
    <message>
        <source>General help</source>
        <translation>راهنمایی عمومی</translation>
    </message>
</context>
<context>
    <name>ThenBase</name>
    <message>
        <source>Output</source>
        <translation>خروجی</translation>
    </message>
    <message>
        <source>Toggle output %1</source>
        <translation>تغییر وضعیت خروجی %1</translation>
    </message>
    <message>
        <source>Turn output %1 %2</source>
        <translation>خروجی %1 %2 شود</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source> for %1 seconds</source>
        <translation> به مدت %1 ثانیه</translation>
    </message>
    <message>
        <source> after %1 seconds delay</source>
        <translation> پس از %1 ثانیه تأخیر</translation>
    </message>
    <message>
        <source>Auto message</source>
        <translation>پیام خودکار</translation>
    </message>
    <message>
        <source>Send notification</source>
        <translation>ارسال اعلان</translation>
    </message>
    <message>
        <source>Send SMS to %1</source>
        <translation>ارسال پیامک به %1</translation>
    </message>
    <message>
        <source>Call %1 (%2)</source>
        <translation>تماس با %1 (%2)</translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation>متصل بماند</translation>
    </message>
    <message>
        <source>Missed call alert</source>
        <translation>هشدار تماس بی‌پاسخ</translation>
    </message>
    <message>
        <source>Run schedule %1</source>
        <translation>اجرای برنامه %1</translation>
    </message>
    <message>
        <source>Run scenario %1</source>
        <translation>اجرای سناریو %1</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>امنیت</translation>
    </message>
    <message>
        <source>Send IR code %1</source>
        <translation>ارسال کد IR %1</translation>
    </message>
    <message>
        <source>Wait for %1 seconds</source>
        <translation>%1 ثانیه صبر کن</translation>
    </message>
    <message>
        <source>Toggle %1</source>
        <translation>تغییر وضعیت %1</translation>
    </message>
    <message>
        <source>Turn %1 %2</source>
        <translation>%1 %2 شود</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>برنامه</translation>
    </message>
    <message>
        <source>Run %1</source>
        <translation>اجرای %1</translation>
    </message>
    <message>
        <source>Scenario</source>
        <translation>سناریو</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>Connection error</source>
        <translation>خطای اتصال</translation>
    </message>
    <message>
        <source>No app could open this link: %1</source>
        <translation>هیچ برنامه‌ای نتوانست این پیوند را باز کند: %1</translation>
    </message>
</context>
<context>
    <name>halvo::ACCard</name>
    <message>
        <source>Edit</source>
        <translation>ویرایش</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>فعال</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>غیرفعال</translation>
    </message>
    <message>
        <source>Controller </source>
        <translation>کنترل‌گر </translation>
    </message>
    <message>
        <source>Current Value: </source>
        <translation>مقدار فعلی: </translation>
    </message>
</context>
<context>
    <name>halvo::ACEditV</name>
    <message>
        <source>The module is gone</source>
        <translation>ماژول دیگر در دسترس نیست</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>Controller Type</source>
        <translation>نوع کنترل‌گر</translation>
    </message>
    <message>
        <source>Measured value</source>
        <translation>مقدار اندازه‌گیری‌شده</translation>
    </message>
    <message>
        <source>Select measured value</source>
        <translation>انتخاب مقدار اندازه‌گیری‌شده</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>خروجی</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>انتخاب خروجی</translation>
    </message>
    <message>
        <source>Output </source>
        <translation>خروجی </translation>
    </message>
    <message>
        <source>Controller Name</source>
        <translation>نام کنترل‌گر</translation>
    </message>
    <message>
        <source>New controller</source>
        <translation>کنترل‌کننده جدید</translation>
    </message>
</context>
<context>
    <name>halvo::ACsV</name>
    <message>
        <source>Advanced controllers</source>
        <translation>کنترل‌گرهای پیشرفته</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>افزودن</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>ذخیره شد</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this controller?</source>
        <translation>آیا از حذف این کنترل‌گر مطمئن هستید؟</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>حذف شد</translation>
    </message>
    <message>
        <source>No controllers yet</source>
        <translation>هنوز کنترل‌کننده‌ای نیست</translation>
    </message>
    <message>
        <source>A controller switches an output by a sensor&apos;s reading, for example a pump by the water level.</source>
        <translation>کنترل‌کننده یک خروجی را بر اساس مقدار یک سنسور روشن و خاموش می‌کند، مثلاً پمپ را بر اساس سطح آب.</translation>
    </message>
    <message>
        <source>Create your first controller</source>
        <translation>اولین کنترل‌کننده را بسازید</translation>
    </message>
</context>
<context>
    <name>halvo::ActionEditorPage</name>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
</context>
<context>
    <name>halvo::AlertDialog</name>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
</context>
<context>
    <name>halvo::AppLockSettingsSection</name>
    <message>
        <source>App lock</source>
        <translation>قفل برنامه</translation>
    </message>
    <message>
        <source>App lock is available on Android and iOS devices.</source>
        <translation>قفل برنامه روی دستگاه‌های اندروید و iOS در دسترس است.</translation>
    </message>
</context>
<context>
    <name>halvo::AppUpdateGate</name>
    <message>
        <source>Update now</source>
        <translation>همین حالا به‌روزرسانی کنید</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>بعداً یادآوری کن</translation>
    </message>
    <message>
        <source>This update becomes required after %1.</source>
        <translation>این به‌روزرسانی پس از %1 الزامی می‌شود.</translation>
    </message>
    <message>
        <source>Continue for now</source>
        <translation>فعلاً ادامه بده</translation>
    </message>
    <message>
        <source>Installed %1 · Latest %2</source>
        <translation>نصب‌شده %1 · جدیدترین %2</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>تماس با پشتیبانی</translation>
    </message>
</context>
<context>
    <name>halvo::BackendConnectionIcon</name>
    <message>
        <source>Cloud connected</source>
        <translation>اتصال ابری برقرار است</translation>
    </message>
    <message>
        <source>Connecting to the cloud</source>
        <translation>در حال اتصال به ابر</translation>
    </message>
    <message>
        <source>Cloud not connected</source>
        <translation>اتصال ابری برقرار نیست</translation>
    </message>
</context>
<context>
    <name>halvo::CAppBar2</name>
    <message>
        <source>Back</source>
        <translation>بازگشت</translation>
    </message>
</context>
<context>
    <name>halvo::ChannelSheetBase</name>
    <message>
        <source>This field is required</source>
        <translation>این فیلد الزامی است</translation>
    </message>
    <message>
        <source>Invalid bot token format</source>
        <translation>قالب توکن ربات نامعتبر است</translation>
    </message>
    <message>
        <source>Invalid URL format</source>
        <translation>قالب نشانی نامعتبر است</translation>
    </message>
    <message>
        <source>Send Test Notification</source>
        <translation>ارسال اعلان آزمایشی</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Test notification sent</source>
        <translation>اعلان آزمایشی ارسال شد</translation>
    </message>
</context>
<context>
    <name>halvo::CloudSettingsV</name>
    <message>
        <source>Internet connection is enabled, but the device account could not be checked. You can try again later.</source>
        <translation>اتصال اینترنت فعال شد، اما حساب دستگاه بررسی نشد. می‌توانید بعداً دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>Device account</source>
        <translation>حساب دستگاه</translation>
    </message>
    <message>
        <source>Device added to your account</source>
        <translation>دستگاه به حساب شما اضافه شد</translation>
    </message>
    <message>
        <source>Internet connection</source>
        <translation>اتصال اینترنت</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>اینترنت</translation>
    </message>
    <message>
        <source>Device will be restricted to your local network and cannot be accessed via internet</source>
        <translation>دستگاه فقط در شبکه محلی شما در دسترس خواهد بود و از طریق اینترنت قابل دسترسی نیست</translation>
    </message>
    <message>
        <source>Internet connection is enabled</source>
        <translation>اتصال اینترنت فعال است</translation>
    </message>
    <message>
        <source>Danger zone</source>
        <translation>منطقه خطر</translation>
    </message>
    <message>
        <source>Delete remote access</source>
        <translation>حذف دسترسی از راه دور</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطا</translation>
    </message>
    <message>
        <source>Internet connection is enabled, but this device is not registered for account assignment. Please contact support.</source>
        <translation>اتصال اینترنت فعال شد، اما این دستگاه برای افزودن به حساب ثبت نشده است. لطفاً با پشتیبانی تماس بگیرید.</translation>
    </message>
    <message>
        <source>Add device to your account?</source>
        <translation>دستگاه به حساب شما اضافه شود؟</translation>
    </message>
    <message>
        <source>Internet connection is enabled. Would you also like to add this device to your account for remote access and cloud features?</source>
        <translation>اتصال اینترنت فعال شد. آیا می‌خواهید این دستگاه را برای دسترسی از راه دور و امکانات ابری به حساب خود نیز اضافه کنید؟</translation>
    </message>
    <message>
        <source>Add to my account</source>
        <translation>افزودن به حساب من</translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>فعلاً نه</translation>
    </message>
    <message>
        <source>Internet connection is enabled, but the device could not be added to your account.</source>
        <translation>اتصال اینترنت فعال شد، اما دستگاه به حساب شما اضافه نشد.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device is shared with your account. The owner&apos;s phone number ends in %1.</source>
        <translation>اتصال اینترنت فعال شد. این دستگاه با حساب شما به اشتراک گذاشته شده است. شماره تلفن مالک به %1 ختم می‌شود.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device is shared with your account and remains owned by another account.</source>
        <translation>اتصال اینترنت فعال شد. این دستگاه با حساب شما به اشتراک گذاشته شده و مالک آن حساب دیگری است.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device belongs to an account whose phone number ends in %1, so it was not added to your account.</source>
        <translation>اتصال اینترنت فعال شد. این دستگاه متعلق به حسابی است که شماره تلفن آن به %1 ختم می‌شود، بنابراین به حساب شما اضافه نشد.</translation>
    </message>
    <message>
        <source>Internet connection is enabled. This device belongs to another account, so it was not added to your account.</source>
        <translation>اتصال اینترنت فعال شد. این دستگاه متعلق به حساب دیگری است، بنابراین به حساب شما اضافه نشد.</translation>
    </message>
</context>
<context>
    <name>halvo::ConfirmationDialog</name>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>بله</translation>
    </message>
    <message>
        <source>No</source>
        <translation>خیر</translation>
    </message>
</context>
<context>
    <name>halvo::ConnectivitySheet</name>
    <message>
        <source>The cellular modem is not responding.</source>
        <translation>مودم سیم‌کارت پاسخ نمی‌دهد.</translation>
    </message>
    <message>
        <source>No SIM card is detected.</source>
        <translation>سیم‌کارتی شناسایی نشد.</translation>
    </message>
    <message>
        <source>The SIM has no network coverage.</source>
        <translation>سیم‌کارت آنتن ندارد.</translation>
    </message>
    <message>
        <source>The SIM has signal but no data connection — usually credit or APN.</source>
        <translation>سیم‌کارت آنتن دارد ولی اتصال داده ندارد — معمولاً به‌خاطر اعتبار یا APN.</translation>
    </message>
    <message>
        <source>GPRS is connected, but internet data is failing.</source>
        <translation>GPRS وصل است، اما دادهٔ اینترنت کار نمی‌کند.</translation>
    </message>
    <message>
        <source>The device cannot join its saved Wi-Fi network.</source>
        <translation>دستگاه نمی‌تواند به شبکهٔ وای‌فای ذخیره‌شده‌اش وصل شود.</translation>
    </message>
    <message>
        <source>No status reported yet</source>
        <translation>هنوز وضعیتی گزارش نشده</translation>
    </message>
    <message>
        <source>Modem not responding</source>
        <translation>مودم پاسخ نمی‌دهد</translation>
    </message>
    <message>
        <source>No SIM card detected</source>
        <translation>سیم‌کارت شناسایی نشد</translation>
    </message>
    <message>
        <source>Searching for a network</source>
        <translation>در جست‌وجوی شبکه</translation>
    </message>
    <message>
        <source>Signal %1 · no data connection</source>
        <translation>آنتن %1 · بدون اتصال داده</translation>
    </message>
    <message>
        <source>Data connected · %1 · roaming</source>
        <translation>داده وصل · %1 · رومینگ</translation>
    </message>
    <message>
        <source>Data connected · %1</source>
        <translation>داده وصل · %1</translation>
    </message>
    <message>
        <source>Modem</source>
        <translation>مودم</translation>
    </message>
    <message>
        <source>Responding</source>
        <translation>پاسخ می‌دهد</translation>
    </message>
    <message>
        <source>Not responding</source>
        <translation>پاسخ نمی‌دهد</translation>
    </message>
    <message>
        <source>SIM card</source>
        <translation>سیم‌کارت</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>آماده</translation>
    </message>
    <message>
        <source>Not detected</source>
        <translation>شناسایی نشد</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>شبکه</translation>
    </message>
    <message>
        <source>Registered (roaming)</source>
        <translation>ثبت شده (رومینگ)</translation>
    </message>
    <message>
        <source>Registered</source>
        <translation>ثبت شده</translation>
    </message>
    <message>
        <source>No coverage</source>
        <translation>بدون آنتن</translation>
    </message>
    <message>
        <source>Mobile data</source>
        <translation>دادهٔ همراه</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>وصل</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>وصل نیست</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>آدرس IP</translation>
    </message>
    <message>
        <source>Assigned</source>
        <translation>اختصاص یافته</translation>
    </message>
    <message>
        <source>Not assigned</source>
        <translation>اختصاص نیافته</translation>
    </message>
    <message>
        <source>Last reported </source>
        <translation>آخرین گزارش </translation>
    </message>
    <message>
        <source>Cannot reach this device</source>
        <translation>دسترسی به این دستگاه ممکن نیست</translation>
    </message>
    <message>
        <source>Last reported: </source>
        <translation>آخرین گزارش: </translation>
    </message>
    <message>
        <source>It is not answering over any connection.</source>
        <translation>از هیچ مسیری پاسخ نمی‌دهد.</translation>
    </message>
    <message>
        <source>Reachable on this network only</source>
        <translation>فقط در همین شبکه در دسترس است</translation>
    </message>
    <message>
        <source>The device is not connected to the internet, so you will not be able to control it once you leave this Wi-Fi.</source>
        <translation>دستگاه به اینترنت وصل نیست؛ پس وقتی از این وای‌فای خارج شوید نمی‌توانید آن را کنترل کنید.</translation>
    </message>
    <message>
        <source>Connected directly</source>
        <translation>اتصال مستقیم</translation>
    </message>
    <message>
        <source>Your phone is talking to the device over the local network, which is the fastest path. It is also reachable over the internet.</source>
        <translation>گوشی شما از راه شبکهٔ محلی با دستگاه در ارتباط است که سریع‌ترین مسیر است. دستگاه از راه اینترنت هم در دسترس است.</translation>
    </message>
    <message>
        <source>Connected over the internet</source>
        <translation>اتصال از راه اینترنت</translation>
    </message>
    <message>
        <source>Commands travel through the cloud. Joining the same Wi-Fi as the device gives a faster, direct connection.</source>
        <translation>فرمان‌ها از راه ابر می‌روند. اگر به همان وای‌فای دستگاه وصل شوید، اتصال مستقیم و سریع‌تری خواهید داشت.</translation>
    </message>
    <message>
        <source>Connections</source>
        <translation>اتصال‌ها</translation>
    </message>
    <message>
        <source>Ethernet</source>
        <translation>اترنت</translation>
    </message>
    <message>
        <source>Wi-Fi access point</source>
        <translation>نقطهٔ دسترسی وای‌فای</translation>
    </message>
    <message>
        <source>Broadcasting its own setup network</source>
        <translation>شبکهٔ راه‌اندازی خودش را پخش می‌کند</translation>
    </message>
    <message>
        <source>Wi‑Fi</source>
        <translation>وای‌فای</translation>
    </message>
    <message>
        <source>Local connection active; this older firmware may report Wi-Fi incorrectly</source>
        <translation>اتصال محلی برقرار است؛ این نسخهٔ قدیمی فریم‌ور ممکن است وضعیت وای‌فای را نادرست گزارش کند</translation>
    </message>
    <message>
        <source>Saved network not joined</source>
        <translation>به شبکهٔ ذخیره‌شده وصل نشده</translation>
    </message>
    <message>
        <source>Cellular</source>
        <translation>شبکهٔ همراه</translation>
    </message>
    <message>
        <source>Reach</source>
        <translation>دسترسی</translation>
    </message>
    <message>
        <source>This phone to the device</source>
        <translation>این گوشی تا دستگاه</translation>
    </message>
    <message>
        <source>No direct connection right now</source>
        <translation>فعلاً اتصال مستقیمی نیست</translation>
    </message>
    <message>
        <source>Direct, over your local network</source>
        <translation>مستقیم، از راه شبکهٔ محلی شما</translation>
    </message>
    <message>
        <source>Not known right now</source>
        <translation>فعلاً معلوم نیست</translation>
    </message>
    <message>
        <source>Turned off for this device</source>
        <translation>برای این دستگاه خاموش است</translation>
    </message>
    <message>
        <source>The device to the internet</source>
        <translation>دستگاه تا اینترنت</translation>
    </message>
    <message>
        <source>Not connected — no access from outside this network</source>
        <translation>وصل نیست — از بیرون این شبکه دسترسی نیست</translation>
    </message>
    <message>
        <source>Connected — reachable from anywhere</source>
        <translation>وصل — از هر جا در دسترس</translation>
    </message>
    <message>
        <source>Cellular detail</source>
        <translation>جزئیات شبکهٔ همراه</translation>
    </message>
    <message>
        <source>Things to check</source>
        <translation>مواردی که باید بررسی شود</translation>
    </message>
    <message>
        <source>Make sure the device is powered on.</source>
        <translation>مطمئن شوید دستگاه روشن است.</translation>
    </message>
    <message>
        <source>Check the device’s Wi‑Fi or Ethernet connection.</source>
        <translation>اتصال وای‌فای یا اترنت دستگاه را بررسی کنید.</translation>
    </message>
    <message>
        <source>Verify your phone has an active internet connection.</source>
        <translation>مطمئن شوید گوشی شما به اینترنت وصل است.</translation>
    </message>
    <message>
        <source>For direct control, connect your phone to the same Wi‑Fi network as the device.</source>
        <translation>برای کنترل مستقیم، گوشی را به همان شبکهٔ وای‌فای دستگاه وصل کنید.</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>Connected · %1% (%2)</source>
        <translation>وصل · %1% (%2)</translation>
    </message>
</context>
<context>
    <name>halvo::DeleteAccountDialog</name>
    <message>
        <source>Delete Account</source>
        <translation>حذف حساب کاربری</translation>
    </message>
    <message>
        <source>Deleting your account will:</source>
        <translation>با حذف حساب کاربری شما:</translation>
    </message>
    <message>
        <source>• Remove your access from all devices</source>
        <translation>• دسترسی شما از همهٔ دستگاه‌ها برداشته می‌شود</translation>
    </message>
    <message>
        <source>• Delete all your telemetry data</source>
        <translation>• همهٔ داده‌های تله‌متری شما حذف می‌شود</translation>
    </message>
    <message>
        <source>Your account will be permanently deleted after 30 days. You can recover your account by logging in again, but you&apos;ll need to re-add your devices.</source>
        <translation>حساب شما پس از ۳۰ روز برای همیشه حذف می‌شود. با ورود دوباره می‌توانید حساب را بازیابی کنید، اما باید دستگاه‌هایتان را دوباره اضافه کنید.</translation>
    </message>
    <message>
        <source>To confirm deletion, please enter your phone number:</source>
        <translation>برای تأیید حذف، شمارهٔ تلفن خود را وارد کنید:</translation>
    </message>
    <message>
        <source>Your phone number</source>
        <translation>شمارهٔ تلفن شما</translation>
    </message>
    <message>
        <source>Phone number does not match</source>
        <translation>شمارهٔ تلفن مطابقت ندارد</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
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
        <translation>خروجی</translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>Timed Command</source>
        <translation>فرمان زمان‌دار</translation>
    </message>
    <message>
        <source>Output Settings</source>
        <translation>تنظیمات خروجی</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>ورودی</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>نامشخص</translation>
    </message>
</context>
<context>
    <name>halvo::DeviceLinkStatus</name>
    <message>
        <source>Unreachable</source>
        <translation>در دسترس نیست</translation>
    </message>
    <message>
        <source>Local connection</source>
        <translation>اتصال محلی</translation>
    </message>
</context>
<context>
    <name>halvo::DeviceSettingsV</name>
    <message>
        <source>Module settings</source>
        <translation>تنظیمات ماژول</translation>
    </message>
    <message>
        <source>Module name</source>
        <translation>نام ماژول</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>اختیاری</translation>
    </message>
    <message>
        <source>Used to identify this module in the app.</source>
        <translation>برای شناسایی این ماژول در برنامه به کار می‌رود.</translation>
    </message>
</context>
<context>
    <name>halvo::DevicesV</name>
    <message>
        <source>Scan</source>
        <translation>اسکن</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>پاک کردن</translation>
    </message>
    <message>
        <source>No hidden devices.</source>
        <translation>دستگاه پنهانی وجود ندارد.</translation>
    </message>
    <message>
        <source>%1m</source>
        <translation>%1 دقیقه</translation>
    </message>
    <message>
        <source>%1h</source>
        <translation>%1 ساعت</translation>
    </message>
    <message>
        <source>%1d</source>
        <translation>%1 روز</translation>
    </message>
    <message>
        <source>now</source>
        <translation>اکنون</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>پنهان</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>آفلاین</translation>
    </message>
    <message>
        <source>Remove?</source>
        <translation>حذف شود؟</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>بله</translation>
    </message>
    <message>
        <source>No</source>
        <translation>خیر</translation>
    </message>
    <message>
        <source>Failed: </source>
        <translation>ناموفق: </translation>
    </message>
    <message>
        <source>Add by IP</source>
        <translation>افزودن با IP</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>انجام شد</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>دستگاه‌ها</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>جستجو</translation>
    </message>
    <message>
        <source>My IP: </source>
        <translation>IP من: </translation>
    </message>
    <message>
        <source>Auto-scan ON</source>
        <translation>جستجوی خودکار روشن</translation>
    </message>
    <message>
        <source>Auto-scan OFF</source>
        <translation>جستجوی خودکار خاموش</translation>
    </message>
    <message>
        <source>Auto-scan disabled. Add devices manually by IP.</source>
        <translation>جستجوی خودکار غیرفعال است. دستگاه‌ها را با IP اضافه کنید.</translation>
    </message>
    <message>
        <source>All</source>
        <translation>همه</translation>
    </message>
    <message>
        <source>My devices</source>
        <translation>دستگاه‌های من</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>شبکه</translation>
    </message>
    <message>
        <source>Phone and device are connected to the same Wi-Fi network.</source>
        <translation>گوشی و دستگاه به یک شبکه Wi-Fi متصل هستند.</translation>
    </message>
    <message>
        <source>No devices found.</source>
        <translation>دستگاهی پیدا نشد.</translation>
    </message>
    <message>
        <source>No new devices found yet.</source>
        <translation>هنوز دستگاه جدیدی پیدا نشده است.</translation>
    </message>
</context>
<context>
    <name>halvo::DirectRuleEditorSheet</name>
    <message>
        <source>Add phone numbers that are allowed to call the device.</source>
        <translation>شماره تلفن‌هایی را که اجازه تماس با دستگاه دارند اضافه کنید.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
</context>
<context>
    <name>halvo::DrawerV</name>
    <message>
        <source>Theme</source>
        <translation>پوسته</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>دستگاه‌ها</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>تماس با پشتیبانی</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>حریم خصوصی</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>حساب کاربری</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>خروج از حساب</translation>
    </message>
    <message>
        <source>Delete Account</source>
        <translation>حذف حساب کاربری</translation>
    </message>
    <message>
        <source>VELTO</source>
        <translation>ولتو</translation>
    </message>
    <message>
        <source>App version</source>
        <translation>نسخه برنامه</translation>
    </message>
    <message>
        <source>User</source>
        <translation>کاربر</translation>
    </message>
    <message>
        <source>Sign out from this account?</source>
        <translation>از این حساب خارج می‌شوید؟</translation>
    </message>
    <message>
        <source>Your account has been successfully deleted</source>
        <translation>حساب کاربری شما با موفقیت حذف شد</translation>
    </message>
    <message>
        <source>Failed to delete account. Please try again.</source>
        <translation>حذف حساب انجام نشد. لطفاً دوباره تلاش کنید.</translation>
    </message>
</context>
<context>
    <name>halvo::DurationSheet</name>
    <message>
        <source>Duration</source>
        <translation>مدت زمان</translation>
    </message>
    <message>
        <source>Zero</source>
        <translation>صفر</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
</context>
<context>
    <name>halvo::EditIconDialog</name>
    <message>
        <source>Edit Card</source>
        <translation>ویرایش کارت</translation>
    </message>
    <message>
        <source>Custom Name</source>
        <translation>نام دلخواه</translation>
    </message>
    <message>
        <source>Enter name</source>
        <translation>نام را وارد کنید</translation>
    </message>
    <message>
        <source>Select Icon</source>
        <translation>انتخاب آیکون</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
</context>
<context>
    <name>halvo::EditorPageBase</name>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>No answer in time. Your changes are kept; try again.</source>
        <translation>پاسخی به‌موقع نرسید. تغییرات شما حفظ شد؛ دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>Saving failed</source>
        <translation>ذخیره انجام نشد</translation>
    </message>
    <message>
        <source>Discard your changes?</source>
        <translation>تغییرات شما کنار گذاشته شود؟</translation>
    </message>
</context>
<context>
    <name>halvo::EventsV</name>
    <message>
        <source>Filter</source>
        <translation>فیلتر</translation>
    </message>
    <message>
        <source>User</source>
        <translation>کاربر</translation>
    </message>
    <message>
        <source>Entity</source>
        <translation>مورد</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>عملیات</translation>
    </message>
    <message>
        <source>All</source>
        <translation>همه</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>پاک کردن</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>رویدادها</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>بارگذاری دوباره</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>داده‌ای نیست</translation>
    </message>
</context>
<context>
    <name>halvo::GroupEditV</name>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>افزودن</translation>
    </message>
    <message>
        <source>Group name</source>
        <translation>نام گروه</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>خروجی</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>ورودی</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>سنسور</translation>
    </message>
    <message>
        <source>Select item</source>
        <translation>انتخاب مورد</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>انتخاب خروجی</translation>
    </message>
    <message>
        <source>Select input</source>
        <translation>انتخاب ورودی</translation>
    </message>
    <message>
        <source>Select sensor</source>
        <translation>انتخاب سنسور</translation>
    </message>
    <message>
        <source>Group name cannot be empty</source>
        <translation>نام گروه نمی‌تواند خالی باشد</translation>
    </message>
</context>
<context>
    <name>halvo::GroupsV</name>
    <message>
        <source>The module sent more groups than it can hold, or some numbered out of range; those are not shown</source>
        <translation>ماژول بیش از گنجایش خود گروه‌ها فرستاد یا شمارهٔ برخی خارج از محدوده است؛ آن‌ها نشان داده نمی‌شوند</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>گروه‌ها</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>افزودن</translation>
    </message>
    <message>
        <source>No groups yet</source>
        <translation>هنوز گروهی نیست</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>ذخیره شد</translation>
    </message>
    <message>
        <source>All group numbers from 1 to 100 are in use. Delete a group to add another.</source>
        <translation>همه شماره‌های گروه از ۱ تا ۱۰۰ استفاده شده‌اند. برای افزودن گروه تازه، یک گروه را حذف کنید.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete group %1?</source>
        <translation>آیا از حذف گروه %1 مطمئن هستید؟</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>حذف شد</translation>
    </message>
</context>
<context>
    <name>halvo::HomeDeviceRecoveryNotice</name>
    <message>
        <source>One saved device needs attention</source>
        <translation>1 دستگاه ذخیره‌شده نیاز به بررسی دارد</translation>
    </message>
    <message>
        <source>%1 saved devices need attention</source>
        <translation>%1 دستگاه ذخیره‌شده نیاز به بررسی دارد</translation>
    </message>
    <message>
        <source>Review unavailable entries in Devices.</source>
        <translation>موارد ناموجود را در صفحهٔ دستگاه‌ها بررسی کنید.</translation>
    </message>
</context>
<context>
    <name>halvo::HomeLocationAssignmentSheet</name>
    <message>
        <source>Assign locations</source>
        <translation>تعیین مکان‌ها</translation>
    </message>
    <message>
        <source>Add location</source>
        <translation>افزودن مکان</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>No locations yet</source>
        <translation>هنوز مکانی ندارید</translation>
    </message>
    <message>
        <source>Create location</source>
        <translation>ایجاد مکان</translation>
    </message>
    <message>
        <source>Location name</source>
        <translation>نام مکان</translation>
    </message>
    <message>
        <source>Rename location</source>
        <translation>تغییر نام مکان</translation>
    </message>
</context>
<context>
    <name>halvo::HomeLocationManualOrderV</name>
    <message>
        <source>Manual order</source>
        <translation>ترتیب دستی</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>No modules in this location</source>
        <translation>ماژولی در این مکان نیست</translation>
    </message>
</context>
<context>
    <name>halvo::HomeLocationModulesSheet</name>
    <message>
        <source>Assign modules</source>
        <translation>تعیین ماژول‌ها</translation>
    </message>
    <message>
        <source>No modules available</source>
        <translation>ماژولی موجود نیست</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
</context>
<context>
    <name>halvo::HomeLocationsV</name>
    <message>
        <source>Delete location?</source>
        <translation>مکان حذف شود؟</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>This removes &quot;%1&quot; from your locations. Modules are not deleted.</source>
        <translation>«%1» از مکان‌های شما حذف می‌شود. ماژول‌ها حذف نمی‌شوند.</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>مکان‌ها</translation>
    </message>
    <message>
        <source>Add location</source>
        <translation>افزودن مکان</translation>
    </message>
    <message>
        <source>No modules</source>
        <translation>بدون ماژول</translation>
    </message>
    <message>
        <source>1 module</source>
        <translation>۱ ماژول</translation>
    </message>
    <message>
        <source>%1 modules</source>
        <translation>%1 ماژول</translation>
    </message>
    <message>
        <source>No locations yet</source>
        <translation>هنوز مکانی ندارید</translation>
    </message>
    <message>
        <source>Group modules by home, workplace, customer, or any location. This is optional and works offline.</source>
        <translation>ماژول‌ها را بر اساس خانه، محل کار، مشتری یا هر مکانی گروه‌بندی کنید. این کار اختیاری است و بدون اینترنت هم کار می‌کند.</translation>
    </message>
    <message>
        <source>Create location</source>
        <translation>ایجاد مکان</translation>
    </message>
    <message>
        <source>Rename location</source>
        <translation>تغییر نام مکان</translation>
    </message>
    <message>
        <source>Assign modules</source>
        <translation>تعیین ماژول‌ها</translation>
    </message>
</context>
<context>
    <name>halvo::HomeView</name>
    <message>
        <source>VELTO</source>
        <translation>ولتو</translation>
    </message>
</context>
<context>
    <name>halvo::IFTTDetailsV</name>
    <message>
        <source>If-Then Details</source>
        <translation>جزئیات اگر-آنگاه</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>غیرفعال</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>If-Then name cannot be empty</source>
        <translation>نام اگر-آنگاه نمی‌تواند خالی باشد</translation>
    </message>
    <message>
        <source>Change If-Then name</source>
        <translation>تغییر نام اگر-آنگاه</translation>
    </message>
    <message>
        <source>If</source>
        <translation>اگر</translation>
    </message>
    <message>
        <source>(any of these happen)</source>
        <translation>(هر کدام رخ دهد)</translation>
    </message>
    <message>
        <source>No conditions yet - add one to start.</source>
        <translation>هنوز شرطی نیست - برای شروع یکی اضافه کنید.</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>یا</translation>
    </message>
    <message>
        <source>Add another condition</source>
        <translation>افزودن شرط دیگر</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>آنگاه</translation>
    </message>
    <message>
        <source>(all these actions done)</source>
        <translation>(همه این عمل‌ها انجام شود)</translation>
    </message>
    <message>
        <source>No actions yet - add one to define what happens.</source>
        <translation>هنوز عملی نیست - یکی اضافه کنید تا مشخص شود چه اتفاقی بیفتد.</translation>
    </message>
    <message>
        <source>Add another action</source>
        <translation>افزودن عمل دیگر</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>تنظیمات پیشرفته</translation>
    </message>
    <message>
        <source>Repeat actions while If stays true</source>
        <translation>تکرار عمل‌ها تا وقتی «اگر» برقرار است</translation>
    </message>
    <message>
        <source>Runs Then actions again at this interval only while the If conditions remain true.</source>
        <translation>عمل‌های «آنگاه» را در این فاصله دوباره اجرا می‌کند، فقط تا وقتی شرط‌های «اگر» برقرار باشند.</translation>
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
        <translation>آیا از حذف این شرط مطمئن هستید؟</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this action?</source>
        <translation>آیا از حذف این عمل مطمئن هستید؟</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>تأخیر</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>فرمان به سیستم امنیتی</translation>
    </message>
    <message>
        <source>Schedule </source>
        <translation>برنامه </translation>
    </message>
    <message>
        <source>Scenario </source>
        <translation>سناریو </translation>
    </message>
    <message>
        <source>Select Schedule</source>
        <translation>انتخاب برنامه</translation>
    </message>
    <message>
        <source>Select Scenario</source>
        <translation>انتخاب سناریو</translation>
    </message>
    <message>
        <source>Nothing available.</source>
        <translation>موردی موجود نیست.</translation>
    </message>
    <message>
        <source>Select IR code</source>
        <translation>انتخاب کد مادون قرمز</translation>
    </message>
    <message>
        <source>No IR codes stored. Learn codes from IR remotes first.</source>
        <translation>کد مادون قرمزی ذخیره نشده است. ابتدا کدها را از ریموت‌ها یاد بگیرید.</translation>
    </message>
    <message>
        <source>The module is gone</source>
        <translation>ماژول دیگر در دسترس نیست</translation>
    </message>
</context>
<context>
    <name>halvo::IFTTHomeV</name>
    <message>
        <source>The module sent more rules than it can hold, or some numbered out of range; those are not shown</source>
        <translation>ماژول بیش از گنجایش خود قوانین فرستاد یا شمارهٔ برخی خارج از محدوده است؛ آن‌ها نشان داده نمی‌شوند</translation>
    </message>
    <message>
        <source>If-Then Rules</source>
        <translation>قوانین اگر-آنگاه</translation>
    </message>
    <message>
        <source>New</source>
        <translation>جدید</translation>
    </message>
    <message>
        <source>No automations yet</source>
        <translation>هنوز خودکارسازی‌ای نیست</translation>
    </message>
    <message>
        <source>Create rules that run when something happens, for example turn on a light when motion is detected.</source>
        <translation>قانون‌هایی بسازید که با رخ‌دادن چیزی اجرا شوند، مثلاً روشن‌کردن چراغ هنگام تشخیص حرکت.</translation>
    </message>
    <message>
        <source>Create your first automation</source>
        <translation>اولین خودکارسازی را بسازید</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>ذخیره شد</translation>
    </message>
    <message>
        <source>Maximum 12 automations can be created</source>
        <translation>حداکثر ۱۲ خودکارسازی می‌توان ساخت</translation>
    </message>
    <message>
        <source>Run this automation now?</source>
        <translation>این خودکارسازی الان اجرا شود؟</translation>
    </message>
    <message>
        <source>Executed</source>
        <translation>اجرا شد</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this If-Then?</source>
        <translation>آیا از حذف این اگر-آنگاه مطمئن هستید؟</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>حذف شد</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenCallV</name>
    <message>
        <source>Make a call</source>
        <translation>برقراری تماس</translation>
    </message>
    <message>
        <source>Will call</source>
        <translation>تماس گرفته می‌شود با</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>شماره تلفن</translation>
    </message>
    <message>
        <source>Call mode</source>
        <translation>نوع تماس</translation>
    </message>
    <message>
        <source>Keep connected</source>
        <translation>متصل بماند</translation>
    </message>
    <message>
        <source>The device keeps the line open until you hang up. Use it when you want to listen in or talk back.</source>
        <translation>دستگاه تا وقتی تماس را قطع کنید خط را باز نگه می‌دارد. برای شنیدن یا پاسخ دادن از آن استفاده کنید.</translation>
    </message>
    <message>
        <source>Missed call alert</source>
        <translation>هشدار تماس بی‌پاسخ</translation>
    </message>
    <message>
        <source>The device rings for the chosen duration, then hangs up.</source>
        <translation>دستگاه به مدت انتخاب‌شده زنگ می‌زند و سپس قطع می‌کند.</translation>
    </message>
    <message>
        <source>Ring duration (seconds)</source>
        <translation>مدت زنگ (ثانیه)</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>ثانیه</translation>
    </message>
    <message>
        <source>for %1 seconds</source>
        <translation>به مدت %1 ثانیه</translation>
    </message>
    <message>
        <source>Chosen</source>
        <translation>انتخاب‌شده</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>لطفاً شماره تلفن خود را وارد کنید</translation>
    </message>
    <message>
        <source>Enter a number</source>
        <translation>یک عدد وارد کنید</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenNotifyV</name>
    <message>
        <source>Then Message</source>
        <translation>سپس پیام</translation>
    </message>
    <message>
        <source>Will push notification</source>
        <translation>اعلان ارسال می‌شود</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>پیام</translation>
    </message>
    <message>
        <source>Auto message</source>
        <translation>پیام خودکار</translation>
    </message>
    <message>
        <source>Device generates the message based on the trigger</source>
        <translation>دستگاه متن پیام را بر اساس محرک می‌سازد</translation>
    </message>
    <message>
        <source>Type the notification message...</source>
        <translation>متن اعلان را بنویسید...</translation>
    </message>
    <message>
        <source>Please fill in the required fields</source>
        <translation>لطفاً فیلدهای الزامی را پر کنید</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenSelectTypeV</name>
    <message>
        <source>What to do</source>
        <translation>چه کاری انجام شود</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>دستگاه‌ها</translation>
    </message>
    <message>
        <source>Change output status</source>
        <translation>تغییر وضعیت خروجی</translation>
    </message>
    <message>
        <source>Turn an output on/off, optionally for a duration.</source>
        <translation>روشن/خاموش‌کردن یک خروجی، در صورت نیاز برای مدتی.</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>فرمان به سیستم امنیتی</translation>
    </message>
    <message>
        <source>Arm, disarm, or change security mode.</source>
        <translation>مسلح، غیرمسلح یا تغییر حالت امنیتی.</translation>
    </message>
    <message>
        <source>Automations</source>
        <translation>خودکارسازی‌ها</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>تأخیر</translation>
    </message>
    <message>
        <source>Wait before running</source>
        <translation>انتظار پیش از اجرا</translation>
    </message>
    <message>
        <source>Run schedule</source>
        <translation>اجرای برنامه</translation>
    </message>
    <message>
        <source>Trigger a schedule from this device.</source>
        <translation>اجرای یک برنامه از این دستگاه.</translation>
    </message>
    <message>
        <source>Run scenario</source>
        <translation>اجرای سناریو</translation>
    </message>
    <message>
        <source>Run a scenario configured on this device.</source>
        <translation>اجرای سناریویی که روی این دستگاه تنظیم شده است.</translation>
    </message>
    <message>
        <source>Send IR code</source>
        <translation>ارسال کد مادون قرمز</translation>
    </message>
    <message>
        <source>Replay a stored IR remote code.</source>
        <translation>پخش دوباره یک کد ذخیره‌شده ریموت مادون قرمز.</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>اعلان‌ها</translation>
    </message>
    <message>
        <source>Send notification</source>
        <translation>ارسال اعلان</translation>
    </message>
    <message>
        <source>Push a notification to your phone.</source>
        <translation>ارسال اعلان به گوشی شما.</translation>
    </message>
    <message>
        <source>Send SMS</source>
        <translation>ارسال پیامک</translation>
    </message>
    <message>
        <source>Send a text message via the device SIM.</source>
        <translation>ارسال پیامک با سیم‌کارت دستگاه.</translation>
    </message>
    <message>
        <source>Make a call</source>
        <translation>برقراری تماس</translation>
    </message>
    <message>
        <source>Place a phone call via the device SIM.</source>
        <translation>برقراری تماس تلفنی با سیم‌کارت دستگاه.</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenSmsV</name>
    <message>
        <source>Send SMS</source>
        <translation>ارسال پیامک</translation>
    </message>
    <message>
        <source>Will SMS to</source>
        <translation>پیامک ارسال می‌شود به</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>شماره تلفن</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>پیام</translation>
    </message>
    <message>
        <source>Auto message</source>
        <translation>پیام خودکار</translation>
    </message>
    <message>
        <source>Device generates the message based on the trigger</source>
        <translation>دستگاه متن پیام را بر اساس محرک می‌سازد</translation>
    </message>
    <message>
        <source>Type the SMS message...</source>
        <translation>متن پیامک را بنویسید...</translation>
    </message>
    <message>
        <source>Unicode</source>
        <translation>یونیکد</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>لطفاً شماره تلفن خود را وارد کنید</translation>
    </message>
    <message>
        <source>Please fill in the required fields</source>
        <translation>لطفاً فیلدهای الزامی را پر کنید</translation>
    </message>
    <message>
        <source>Message is too long for one SMS (%1 max).</source>
        <translation>پیام برای یک پیامک بیش از حد طولانی است (حداکثر %1).</translation>
    </message>
</context>
<context>
    <name>halvo::IFTT_thenSwitchV</name>
    <message>
        <source>Set Output</source>
        <translation>تنظیم خروجی</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Output </source>
        <translation>خروجی </translation>
    </message>
    <message>
        <source>Output</source>
        <translation>خروجی</translation>
    </message>
    <message>
        <source>Toggle output %1</source>
        <translation>تغییر وضعیت خروجی %1</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>for %1 seconds</source>
        <translation>به مدت %1 ثانیه</translation>
    </message>
    <message>
        <source>after %1 seconds delay</source>
        <translation>پس از %1 ثانیه تأخیر</translation>
    </message>
    <message>
        <source>When triggered</source>
        <translation>هنگام اجرا</translation>
    </message>
    <message>
        <source>No outputs available on this device.</source>
        <translation>خروجی‌ای روی این دستگاه موجود نیست.</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>عمل</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>تغییر وضعیت</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>زمان‌بندی</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>مدت</translation>
    </message>
    <message>
        <source>Run for</source>
        <translation>اجرا به مدت</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>تأخیر</translation>
    </message>
    <message>
        <source>Wait before running</source>
        <translation>انتظار پیش از اجرا</translation>
    </message>
    <message>
        <source>Select an output</source>
        <translation>یک خروجی انتخاب کنید</translation>
    </message>
    <message>
        <source>Select an action</source>
        <translation>یک عمل انتخاب کنید</translation>
    </message>
</context>
<context>
    <name>halvo::IFT_ifV</name>
    <message>
        <source>If Conditions</source>
        <translation>شرط‌های اگر</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Enable any conditions below. They will all be combined with AND.</source>
        <translation>هر شرطی را در زیر فعال کنید. همه با «و» ترکیب می‌شوند.</translation>
    </message>
    <message>
        <source>Input Status</source>
        <translation>وضعیت ورودی</translation>
    </message>
    <message>
        <source>Input </source>
        <translation>ورودی </translation>
    </message>
    <message>
        <source>Output Status</source>
        <translation>وضعیت خروجی</translation>
    </message>
    <message>
        <source>Output </source>
        <translation>خروجی </translation>
    </message>
    <message>
        <source>for at least</source>
        <translation>دست‌کم به مدت</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>ثانیه</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Sensor </source>
        <translation>سنسور </translation>
    </message>
    <message>
        <source>greater than</source>
        <translation>بیشتر از</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>کمتر از</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>مقدار</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>سنسور</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>وصل</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>قطع</translation>
    </message>
    <message>
        <source>When internet is %1</source>
        <translation>وقتی اینترنت %1 است</translation>
    </message>
    <message>
        <source>Internet Status</source>
        <translation>وضعیت اینترنت</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>فعال</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>غیرفعال</translation>
    </message>
    <message>
        <source>Restrict by clock and days</source>
        <translation>محدود به ساعت و روزها</translation>
    </message>
    <message>
        <source>daily</source>
        <translation>هر روز</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 روز</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 روز</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>معکوس</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>زمان شروع</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>زمان پایان</translation>
    </message>
    <message>
        <source>Days of Week</source>
        <translation>روزهای هفته</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>شنبه</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>یکشنبه</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>دوشنبه</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>سه‌شنبه</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>چهارشنبه</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>پنجشنبه</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>جمعه</translation>
    </message>
    <message>
        <source>Invert (outside range)</source>
        <translation>معکوس (خارج از بازه)</translation>
    </message>
    <message>
        <source>Time Range</source>
        <translation>بازه زمانی</translation>
    </message>
    <message>
        <source>Security mode</source>
        <translation>حالت امنیتی</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>حالت</translation>
    </message>
    <message>
        <source>Alarm Status</source>
        <translation>وضعیت هشدار</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>امنیت</translation>
    </message>
    <message>
        <source>Trigger when arm or alarm state matches</source>
        <translation>اجرا وقتی حالت مسلح یا هشدار مطابق باشد</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>بازخوانی</translation>
    </message>
    <message>
        <source>RF Code</source>
        <translation>کد RF</translation>
    </message>
    <message>
        <source>RF Remote</source>
        <translation>ریموت RF</translation>
    </message>
    <message>
        <source>Trigger when an RF code is received</source>
        <translation>اجرا هنگام دریافت کد RF</translation>
    </message>
    <message>
        <source>Select IR code</source>
        <translation>انتخاب کد مادون قرمز</translation>
    </message>
    <message>
        <source>No IR codes stored. Learn codes from IR remotes first.</source>
        <translation>کد مادون قرمزی ذخیره نشده است. ابتدا کدها را از ریموت‌ها یاد بگیرید.</translation>
    </message>
    <message>
        <source>IR Remote</source>
        <translation>ریموت مادون قرمز</translation>
    </message>
    <message>
        <source>Trigger when an IR code is received</source>
        <translation>اجرا هنگام دریافت کد مادون قرمز</translation>
    </message>
    <message>
        <source>Local connection required</source>
        <translation>اتصال محلی لازم است</translation>
    </message>
    <message>
        <source>Pick a state for each enabled condition.</source>
        <translation>برای هر شرط فعال یک وضعیت انتخاب کنید.</translation>
    </message>
    <message>
        <source>Enter a number for each sensor threshold.</source>
        <translation>برای هر آستانه سنسور یک عدد وارد کنید.</translation>
    </message>
    <message>
        <source>Time range needs at least one day selected.</source>
        <translation>بازه زمانی دست‌کم به یک روز انتخاب‌شده نیاز دارد.</translation>
    </message>
    <message>
        <source>Pick a security mode.</source>
        <translation>یک حالت امنیتی انتخاب کنید.</translation>
    </message>
    <message>
        <source>Pick an alarm status.</source>
        <translation>یک وضعیت هشدار انتخاب کنید.</translation>
    </message>
    <message>
        <source>Pick an RF sensor or remote.</source>
        <translation>یک سنسور یا ریموت RF انتخاب کنید.</translation>
    </message>
</context>
<context>
    <name>halvo::IRRemotesV</name>
    <message>
        <source>IR remotes</source>
        <translation>ریموت‌های مادون قرمز</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>بارگذاری دوباره</translation>
    </message>
    <message>
        <source>Learn IR code</source>
        <translation>یادگیری کد مادون قرمز</translation>
    </message>
    <message>
        <source>IR receiver is not configured on this module.</source>
        <translation>گیرنده مادون قرمز روی این ماژول تنظیم نشده است.</translation>
    </message>
    <message>
        <source>IR code learned</source>
        <translation>کد مادون قرمز یاد گرفته شد</translation>
    </message>
    <message>
        <source>IR transmitter is not configured on this module.</source>
        <translation>فرستنده مادون قرمز روی این ماژول تنظیم نشده است.</translation>
    </message>
    <message>
        <source>IR code sent</source>
        <translation>کد مادون قرمز ارسال شد</translation>
    </message>
    <message>
        <source>Save last IR code</source>
        <translation>ذخیره آخرین کد مادون قرمز</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>ذخیره شد</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>ویرایش</translation>
    </message>
    <message>
        <source>Delete IR code?</source>
        <translation>کد مادون قرمز حذف شود؟</translation>
    </message>
    <message>
        <source>IR code deleted</source>
        <translation>کد مادون قرمز حذف شد</translation>
    </message>
    <message>
        <source>Waiting for an IR code...</source>
        <translation>در انتظار کد مادون قرمز...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Last received IR code</source>
        <translation>آخرین کد دریافت‌شده</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>دستگاه</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>ارسال</translation>
    </message>
    <message>
        <source>No IR codes stored. Learn codes from IR remotes first.</source>
        <translation>هیچ کد مادون قرمزی ذخیره نشده است. ابتدا کدها را از ریموت‌ها یاد بگیرید.</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>اطلاعات دستگاه</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>The module sent more codes than it can hold; the first %1 are shown</source>
        <translation>ماژول بیش از گنجایش خود کد فرستاد؛ %1 کد نخست نشان داده می‌شود</translation>
    </message>
</context>
<context>
    <name>halvo::IpAddressDialog</name>
    <message>
        <source>IP Address</source>
        <translation>آدرس IP</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>تأیید</translation>
    </message>
</context>
<context>
    <name>halvo::LanguageInitV</name>
    <message>
        <source>Welcome!</source>
        <translation>خوش آمدید!</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>زبان</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
</context>
<context>
    <name>halvo::LegacySensorCard</name>
    <message>
        <source>Reservoir sensor</source>
        <translation>سنسور مخزن</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>فاصله</translation>
    </message>
</context>
<context>
    <name>halvo::ListPageBase</name>
    <message>
        <source>Nothing here yet</source>
        <translation>هنوز چیزی اینجا نیست</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>افزودن</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>در حال بارگذاری…</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>اجرا</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Delete “%1”?</source>
        <translation>«%1» حذف شود؟</translation>
    </message>
    <message>
        <source>That did not work</source>
        <translation>انجام نشد</translation>
    </message>
</context>
<context>
    <name>halvo::LocationEmptyState</name>
    <message>
        <source>No modules in this location</source>
        <translation>ماژولی در این مکان نیست</translation>
    </message>
</context>
<context>
    <name>halvo::LoginGetPhoneV</name>
    <message>
        <source>Entering Demo Mode...</source>
        <translation>ورود به حالت نمایشی...</translation>
    </message>
    <message>
        <source>Requesting login code</source>
        <translation>درخواست کد ورود</translation>
    </message>
    <message>
        <source>Entering Offline Mode...</source>
        <translation>ورود به حالت آفلاین...</translation>
    </message>
    <message>
        <source>Phone Login</source>
        <translation>ورود با شماره تلفن</translation>
    </message>
    <message>
        <source>Welcome!</source>
        <translation>خوش آمدید!</translation>
    </message>
    <message>
        <source>Enter your phone number to sign in to the application.</source>
        <translation>برای ورود به برنامه شماره تلفن خود را وارد کنید.</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>شماره تلفن</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>By continuing, you agree to our </source>
        <translation>ادامه یعنی پذیرش این موارد: </translation>
    </message>
    <message>
        <source>Terms</source>
        <translation>شرایط استفاده</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>سیاست حریم خصوصی</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>یا</translation>
    </message>
    <message>
        <source>Use Offline Mode</source>
        <translation>استفاده در حالت آفلاین</translation>
    </message>
    <message>
        <source>Control devices on your local network without internet</source>
        <translation>کنترل دستگاه‌ها در شبکه محلی بدون اینترنت</translation>
    </message>
    <message>
        <source>Sign-in by phone is not available: the phone number rules could not be loaded. Offline mode still works.</source>
        <translation>ورود با شماره تلفن در دسترس نیست: قواعد شماره تلفن بارگذاری نشد. حالت آفلاین همچنان کار می‌کند.</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>پشتیبانی</translation>
    </message>
    <message>
        <source>Please enter your phone number</source>
        <translation>لطفاً شماره تلفن خود را وارد کنید</translation>
    </message>
    <message>
        <source>Invalid phone number</source>
        <translation>شماره تلفن نامعتبر است</translation>
    </message>
</context>
<context>
    <name>halvo::MessagePreview</name>
    <message>
        <source>Device generates the message based on the trigger</source>
        <translation>دستگاه متن پیام را بر اساس محرک می‌سازد</translation>
    </message>
    <message>
        <source>(no message)</source>
        <translation>(بدون پیام)</translation>
    </message>
</context>
<context>
    <name>halvo::ModbusSettingsV</name>
    <message>
        <source>Success</source>
        <translation>موفق</translation>
    </message>
    <message>
        <source>Modbus settings</source>
        <translation>تنظیمات Modbus</translation>
    </message>
    <message>
        <source>Modbus slave (server) settings</source>
        <translation>تنظیمات Modbus slave (سرور)</translation>
    </message>
    <message>
        <source>Slave ID</source>
        <translation>شناسه Slave</translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation>نرخ باود</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDetailsV</name>
    <message>
        <source>Module</source>
        <translation>ماژول</translation>
    </message>
    <message>
        <source>Please enter reservoir specifications</source>
        <translation>لطفاً مشخصات مخزن را وارد کنید</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>دما</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>رطوبت</translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>برنامه‌ها</translation>
    </message>
    <message>
        <source>If-Then</source>
        <translation>اگر-آنگاه</translation>
    </message>
    <message>
        <source>Update device software</source>
        <translation>به‌روزرسانی نرم‌افزار دستگاه</translation>
    </message>
    <message>
        <source>To update, you must be connected to the device local Wi‑Fi network.</source>
        <translation>برای به‌روزرسانی باید به شبکهٔ Wi‑Fi محلی دستگاه وصل باشید.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>General settings</source>
        <translation>تنظیمات عمومی</translation>
    </message>
    <message>
        <source>Network settings</source>
        <translation>تنظیمات شبکه</translation>
    </message>
    <message>
        <source>Internet connection</source>
        <translation>اتصال اینترنت</translation>
    </message>
    <message>
        <source>Set time</source>
        <translation>تنظیم ساعت</translation>
    </message>
    <message>
        <source>Security settings</source>
        <translation>تنظیمات امنیتی</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>اعلان‌ها</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>اشتراک‌گذاری</translation>
    </message>
    <message>
        <source>Modbus server</source>
        <translation>سرور Modbus</translation>
    </message>
    <message>
        <source>Device info</source>
        <translation>اطلاعات دستگاه</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>به‌روزرسانی</translation>
    </message>
    <message>
        <source>To change this setting, connect to the device local Wi‑Fi</source>
        <translation>برای تغییر این تنظیم، به Wi‑Fi محلی دستگاه وصل شوید</translation>
    </message>
    <message>
        <source>This device is not connected to the internet. First go to Internet Connection settings.</source>
        <translation>این دستگاه به اینترنت وصل نیست. ابتدا به تنظیمات اتصال اینترنت بروید.</translation>
    </message>
    <message>
        <source>Set device time using phone time?</source>
        <translation>ساعت دستگاه با ساعت این رایانه تنظیم شود؟</translation>
    </message>
    <message>
        <source>Device time set</source>
        <translation>ساعت دستگاه تنظیم شد</translation>
    </message>
    <message>
        <source>Failed to set time</source>
        <translation>تنظیم ساعت انجام نشد</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDetailsV2</name>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>History</source>
        <translation>تاریخچه</translation>
    </message>
    <message>
        <source>If-Then</source>
        <translation>اگر-آنگاه</translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>برنامه‌ها</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>سناریوها</translation>
    </message>
    <message>
        <source>All</source>
        <translation>همه</translation>
    </message>
    <message>
        <source>No group</source>
        <translation>بدون گروه</translation>
    </message>
    <message>
        <source>All groups</source>
        <translation>همهٔ گروه‌ها</translation>
    </message>
    <message>
        <source>Manage groups</source>
        <translation>مدیریت گروه‌ها</translation>
    </message>
    <message>
        <source>The module sent more scenes than it can hold, or some numbered out of range; those are not shown</source>
        <translation>ماژول بیش از گنجایش خود سناریوها فرستاد یا شمارهٔ برخی خارج از محدوده است؛ آن‌ها نشان داده نمی‌شوند</translation>
    </message>
    <message>
        <source>The module sent more groups than it can hold, or some numbered out of range; those are not shown</source>
        <translation>ماژول بیش از گنجایش خود گروه‌ها فرستاد یا شمارهٔ برخی خارج از محدوده است؛ آن‌ها نشان داده نمی‌شوند</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDinsEV</name>
    <message>
        <source>Input Settings</source>
        <translation>تنظیمات ورودی</translation>
    </message>
    <message>
        <source>Input name</source>
        <translation>نام ورودی</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>اختیاری</translation>
    </message>
    <message>
        <source>Input %1 type</source>
        <translation>نوع ورودی %1</translation>
    </message>
    <message>
        <source>Please select input type</source>
        <translation>لطفاً نوع ورودی را انتخاب کنید</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>خروجی</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>خروجی را انتخاب کنید</translation>
    </message>
    <message>
        <source>No outputs added yet</source>
        <translation>هنوز خروجی‌ای اضافه نشده است</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>آیکون</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>ذخیره شد</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDinsV</name>
    <message>
        <source>Inputs</source>
        <translation>ورودی‌ها</translation>
    </message>
    <message>
        <source>No inputs available</source>
        <translation>ورودی‌ای موجود نیست</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleDoutsEV</name>
    <message>
        <source>Output Settings</source>
        <translation>تنظیمات خروجی</translation>
    </message>
    <message>
        <source>Output name</source>
        <translation>نام خروجی</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>اختیاری</translation>
    </message>
    <message>
        <source>Startup state</source>
        <translation>وضعیت هنگام روشن شدن</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>معکوس</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>آیکون</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>ذخیره شد</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleInfoV</name>
    <message>
        <source>Device info</source>
        <translation>اطلاعات دستگاه</translation>
    </message>
    <message>
        <source>%1 copied</source>
        <translation>%1 کپی شد</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>گزارش</translation>
    </message>
    <message>
        <source>The report could not be saved.</source>
        <translation>گزارش ذخیره نشد.</translation>
    </message>
    <message>
        <source>Report saved</source>
        <translation>گزارش ذخیره شد</translation>
    </message>
    <message>
        <source>Copy report</source>
        <translation>کپی گزارش</translation>
    </message>
    <message>
        <source>Save report as text file</source>
        <translation>ذخیرهٔ گزارش به‌صورت فایل متنی</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>ذخیرهٔ گزارش</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>فایل‌های متنی (*.txt)</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>نسخهٔ فریمور</translation>
    </message>
    <message>
        <source>Hardware version</source>
        <translation>نسخهٔ سخت‌افزار</translation>
    </message>
    <message>
        <source>Uptime</source>
        <translation>مدت روشن بودن</translation>
    </message>
    <message>
        <source>Device time</source>
        <translation>ساعت دستگاه</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleNetworkSettingsV</name>
    <message>
        <source>Field cannot be empty</source>
        <translation>این فیلد نمی‌تواند خالی باشد</translation>
    </message>
    <message>
        <source>Password must be at least 8 characters</source>
        <translation>رمز عبور باید حداقل ۸ کاراکتر باشد</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>پنهان کردن رمز عبور</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>نمایش رمز عبور</translation>
    </message>
    <message>
        <source>Network Name</source>
        <translation>نام شبکه</translation>
    </message>
    <message>
        <source>WiFi Name</source>
        <translation>نام وای‌فای</translation>
    </message>
    <message>
        <source>Choose a name for your network</source>
        <translation>یک نام برای شبکه خود انتخاب کنید</translation>
    </message>
    <message>
        <source>e.g. MyHomeWiFi</source>
        <translation>مثلاً MyHomeWiFi</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>رمز عبور</translation>
    </message>
    <message>
        <source>No password is required for this network</source>
        <translation>این شبکه به رمز عبور نیاز ندارد</translation>
    </message>
    <message>
        <source>Choose a strong password (min 8 chars)</source>
        <translation>یک رمز عبور قوی انتخاب کنید (حداقل ۸ کاراکتر)</translation>
    </message>
    <message>
        <source>Enter the WiFi password</source>
        <translation>رمز عبور وای‌فای را وارد کنید</translation>
    </message>
    <message>
        <source>The Device will create a Wi‑Fi network named &apos;</source>
        <translation>دستگاه یک شبکه وای‌فای با نام «</translation>
    </message>
    <message>
        <source>your device</source>
        <translation>دستگاه شما</translation>
    </message>
    <message>
        <source>&apos;. Connect your phone to this network to access the device.</source>
        <translation>» ایجاد می‌کند. برای دسترسی به دستگاه، تلفن خود را به این شبکه وصل کنید.</translation>
    </message>
    <message>
        <source>Device will join &apos;</source>
        <translation>دستگاه به شبکه «</translation>
    </message>
    <message>
        <source>selected network</source>
        <translation>انتخاب‌شده</translation>
    </message>
    <message>
        <source>&apos; network and be accessible through your router.</source>
        <translation>» می‌پیوندد و از طریق روتر شما در دسترس خواهد بود.</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>تنظیمات پیشرفته</translation>
    </message>
    <message>
        <source>Static IP</source>
        <translation>IP ثابت</translation>
    </message>
    <message>
        <source>Gateway IP</source>
        <translation>IP دروازه</translation>
    </message>
    <message>
        <source>Scanning nearby networks…</source>
        <translation>در حال جستجوی شبکه‌های اطراف…</translation>
    </message>
    <message>
        <source>Scan networks</source>
        <translation>جستجوی شبکه‌ها</translation>
    </message>
    <message>
        <source>Couldn’t scan networks. You can still enter the Wi-Fi name manually.</source>
        <translation>جستجوی شبکه‌ها انجام نشد. همچنان می‌توانید نام وای‌فای را دستی وارد کنید.</translation>
    </message>
    <message>
        <source>No networks found. Move closer to your router and try again.</source>
        <translation>شبکه‌ای پیدا نشد. به روتر نزدیک‌تر شوید و دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>Network Setup</source>
        <translation>راه‌اندازی شبکه</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>How would you communicate with the device?</source>
        <translation>چگونه می‌خواهید با دستگاه ارتباط برقرار کنید؟</translation>
    </message>
    <message>
        <source>Choose one of the options below</source>
        <translation>یکی از گزینه‌های زیر را انتخاب کنید</translation>
    </message>
    <message>
        <source>Connect to WiFi</source>
        <translation>اتصال به وای‌فای</translation>
    </message>
    <message>
        <source>Device will connect to your home or office WiFi</source>
        <translation>دستگاه به وای‌فای خانه یا محل کار شما وصل می‌شود</translation>
    </message>
    <message>
        <source>Create Hotspot</source>
        <translation>ایجاد هات‌اسپات</translation>
    </message>
    <message>
        <source>Device creates its own network</source>
        <translation>دستگاه شبکه خودش را می‌سازد</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>انتخاب‌شده</translation>
    </message>
    <message>
        <source>Password required</source>
        <translation>نیاز به رمز عبور</translation>
    </message>
    <message>
        <source>Open network</source>
        <translation>شبکه باز</translation>
    </message>
</context>
<context>
    <name>halvo::ModulePage</name>
    <message>
        <source>This module was updated to another protocol. The page shows its last data.</source>
        <translation>این ماژول به پروتکل دیگری به‌روز شد. صفحه آخرین داده‌های آن را نشان می‌دهد.</translation>
    </message>
    <message>
        <source>This module is no longer in your list. The page shows its last data.</source>
        <translation>این ماژول دیگر در فهرست شما نیست. صفحه آخرین داده‌های آن را نشان می‌دهد.</translation>
    </message>
    <message>
        <source>This module cannot be reached right now. What needs it waits until it is back.</source>
        <translation>این ماژول اکنون در دسترس نیست. آنچه به آن نیاز دارد تا بازگشتش منتظر می‌ماند.</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleSectionV</name>
    <message>
        <source>Outputs</source>
        <translation>خروجی‌ها</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>داده‌ای نیست</translation>
    </message>
    <message>
        <source>Update device software</source>
        <translation>به‌روزرسانی نرم‌افزار دستگاه</translation>
    </message>
    <message>
        <source>To update, you must be connected to the device local Wi‑Fi network.</source>
        <translation>برای به‌روزرسانی باید به شبکهٔ وای‌فای محلی دستگاه وصل باشید.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>مکان‌ها</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>پنهان کردن</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Last reported </source>
        <translation>آخرین گزارش </translation>
    </message>
    <message>
        <source>Cannot reach this device</source>
        <translation>دسترسی به این دستگاه ممکن نیست</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleSettingsV</name>
    <message>
        <source>Device settings</source>
        <translation>تنظیمات دستگاه</translation>
    </message>
    <message>
        <source>First connect the device to a router/modem</source>
        <translation>ابتدا دستگاه را به روتر/مودم وصل کنید</translation>
    </message>
    <message>
        <source>This device is not connected to the internet. First go to Internet Connection settings.</source>
        <translation>این دستگاه به اینترنت متصل نیست. ابتدا به تنظیمات اتصال اینترنت بروید.</translation>
    </message>
</context>
<context>
    <name>halvo::ModuleUpdateV</name>
    <message>
        <source>Update requires WiFi connection to module</source>
        <translation>برای به‌روزرسانی باید از طریق WiFi به ماژول وصل باشید</translation>
    </message>
    <message>
        <source>Update completed successfully</source>
        <translation>به‌روزرسانی با موفقیت انجام شد</translation>
    </message>
    <message>
        <source>Update failed</source>
        <translation>به‌روزرسانی ناموفق بود</translation>
    </message>
    <message>
        <source>Server connection error</source>
        <translation>خطا در اتصال به سرور</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>به‌روزرسانی</translation>
    </message>
    <message>
        <source>Current version</source>
        <translation>نسخه فعلی</translation>
    </message>
    <message>
        <source>Latest version</source>
        <translation>آخرین نسخه</translation>
    </message>
    <message>
        <source>Direct connection</source>
        <translation>اتصال مستقیم</translation>
    </message>
    <message>
        <source>Downloading latest firmware</source>
        <translation>در حال دریافت آخرین فریمور</translation>
    </message>
    <message>
        <source>Updating</source>
        <translation>در حال به‌روزرسانی</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>متصل نیست</translation>
    </message>
</context>
<context>
    <name>halvo::NewSupportTicketV</name>
    <message>
        <source>Please enter a description</source>
        <translation>لطفاً توضیحی وارد کنید</translation>
    </message>
    <message>
        <source>Ask for help</source>
        <translation>درخواست کمک</translation>
    </message>
    <message>
        <source>New conversation</source>
        <translation>گفتگوی جدید</translation>
    </message>
    <message>
        <source>What can we help with?</source>
        <translation>در چه موردی کمک می‌خواهید؟</translation>
    </message>
    <message>
        <source>Your message becomes a support request you can return to at any time.</source>
        <translation>پیام شما به یک درخواست پشتیبانی تبدیل می‌شود که هر زمان می‌توانید به آن برگردید.</translation>
    </message>
    <message>
        <source>Type of help</source>
        <translation>نوع کمک</translation>
    </message>
    <message>
        <source>Related device (optional)</source>
        <translation>دستگاه مرتبط (اختیاری)</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>موضوع</translation>
    </message>
    <message>
        <source>For example: Device goes offline every evening</source>
        <translation>مثلاً: دستگاه هر شب آفلاین می‌شود</translation>
    </message>
    <message>
        <source>What happened?</source>
        <translation>چه اتفاقی افتاد؟</translation>
    </message>
    <message>
        <source>Tell us what you expected, what you saw, and what you already tried.</source>
        <translation>بگویید چه انتظاری داشتید، چه دیدید و تا حالا چه کارهایی امتحان کرده‌اید.</translation>
    </message>
    <message>
        <source>Share diagnostics with support</source>
        <translation>اشتراک اطلاعات عیب‌یابی با پشتیبانی</translation>
    </message>
    <message>
        <source>Includes app/platform details; configuration, state, and telemetry for all known devices; and recent app, packet, command, and connection logs. Credentials and raw packet contents are removed.</source>
        <translation>شامل جزئیات برنامه و سیستم‌عامل؛ پیکربندی، وضعیت و داده‌های تله‌متری همه دستگاه‌های شناخته‌شده؛ و گزارش‌های اخیر برنامه، بسته‌ها، فرمان‌ها و اتصال. اطلاعات ورود و محتوای خام بسته‌ها حذف می‌شوند.</translation>
    </message>
    <message>
        <source>Create support request</source>
        <translation>ایجاد درخواست پشتیبانی</translation>
    </message>
    <message>
        <source>No device selected</source>
        <translation>دستگاهی انتخاب نشده</translation>
    </message>
    <message>
        <source>Support request created</source>
        <translation>درخواست پشتیبانی ایجاد شد</translation>
    </message>
    <message>
        <source>Discard your request?</source>
        <translation>درخواست شما کنار گذاشته شود؟</translation>
    </message>
</context>
<context>
    <name>halvo::NivoSettingsV</name>
    <message>
        <source>Sensor settings</source>
        <translation>تنظیمات سنسور</translation>
    </message>
    <message>
        <source>Reservoir sensor</source>
        <translation>سنسور مخزن</translation>
    </message>
    <message>
        <source>Reservoir type</source>
        <translation>نوع مخزن</translation>
    </message>
    <message>
        <source>Distance when full (meters)</source>
        <translation>فاصله در حالت پر (متر)</translation>
    </message>
    <message>
        <source>Distance when empty (meters)</source>
        <translation>فاصله در حالت خالی (متر)</translation>
    </message>
    <message>
        <source>Reservoir volume (liters)</source>
        <translation>حجم مخزن (لیتر)</translation>
    </message>
    <message>
        <source>Lookup table points</source>
        <translation>نقاط جدول مقادیر</translation>
    </message>
    <message>
        <source>Define the relationship between sensor readings (X) and water level percentage (Y). Points are sorted.</source>
        <translation>رابطه میان خوانده‌های سنسور (X) و درصد سطح آب (Y) را تعیین کنید. نقاط مرتب می‌شوند.</translation>
    </message>
    <message>
        <source>X value (sensor reading)</source>
        <translation>مقدار X (خوانده سنسور)</translation>
    </message>
    <message>
        <source>Y value (% level)</source>
        <translation>مقدار Y (درصد سطح)</translation>
    </message>
    <message>
        <source>Update point</source>
        <translation>به‌روزرسانی نقطه</translation>
    </message>
    <message>
        <source>Add point</source>
        <translation>افزودن نقطه</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>X (m)</source>
        <translation>X (متر)</translation>
    </message>
    <message>
        <source>Y (%)</source>
        <translation>Y (%)</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>ویرایش</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>ذخیره شد</translation>
    </message>
</context>
<context>
    <name>halvo::NotificationSettingsV</name>
    <message>
        <source>Notification Settings</source>
        <translation>تنظیمات اعلان</translation>
    </message>
    <message>
        <source>Alarm Siren</source>
        <translation>آژیر دزدگیر</translation>
    </message>
    <message>
        <source>Alarm Status Change</source>
        <translation>تغییر وضعیت دزدگیر</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>یادآور</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>پیامک</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>تماس</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Nobody is signed in.</source>
        <translation>هیچ کاربری وارد نشده است.</translation>
    </message>
    <message>
        <source>Could not read this module&apos;s notification settings.</source>
        <translation>خواندن تنظیمات اعلان این ماژول ممکن نشد.</translation>
    </message>
    <message>
        <source>The signed-in account changed. Open this screen again.</source>
        <translation>حساب واردشده تغییر کرده است. این صفحه را دوباره باز کنید.</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>ذخیره شد</translation>
    </message>
</context>
<context>
    <name>halvo::NotificationSettingsV2</name>
    <message>
        <source>Notification Settings</source>
        <translation>تنظیمات اعلان</translation>
    </message>
    <message>
        <source>Current Balance</source>
        <translation>موجودی فعلی</translation>
    </message>
    <message>
        <source>Toman</source>
        <translation>تومان</translation>
    </message>
    <message>
        <source>Add Credit</source>
        <translation>افزایش اعتبار</translation>
    </message>
    <message>
        <source>Alert Rules</source>
        <translation>قوانین هشدار</translation>
    </message>
    <message>
        <source>Configure which notification channels to use for each alert type. Channels marked with $ use credit.</source>
        <translation>برای هر نوع هشدار مشخص کنید از کدام کانال‌های اعلان استفاده شود. کانال‌های دارای علامت $ از اعتبار استفاده می‌کنند.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
</context>
<context>
    <name>halvo::OfflineModeDialog</name>
    <message>
        <source>Offline Mode</source>
        <translation>حالت آفلاین</translation>
    </message>
    <message>
        <source>In Offline Mode:</source>
        <translation>در حالت آفلاین:</translation>
    </message>
    <message>
        <source>Control devices on your local WiFi network</source>
        <translation>کنترل دستگاه‌ها در شبکه WiFi محلی</translation>
    </message>
    <message>
        <source>Discover devices automatically</source>
        <translation>یافتن خودکار دستگاه‌ها</translation>
    </message>
    <message>
        <source>No remote access from outside your network, LAN access only</source>
        <translation>بدون دسترسی از بیرون شبکه، فقط دسترسی محلی</translation>
    </message>
    <message>
        <source>No cloud features (Events, etc.)</source>
        <translation>بدون امکانات ابری (رویدادها و غیره)</translation>
    </message>
    <message>
        <source>No push notifications</source>
        <translation>بدون اعلان‌های فوری</translation>
    </message>
    <message>
        <source>You can sign in with your phone number later to enable all features.</source>
        <translation>بعداً می‌توانید با شماره تلفن خود وارد شوید تا همه امکانات فعال شوند.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Continue Offline</source>
        <translation>ادامه به صورت آفلاین</translation>
    </message>
</context>
<context>
    <name>halvo::OutputTimelinePreview</name>
    <message>
        <source>Timing</source>
        <translation>زمان‌بندی</translation>
    </message>
</context>
<context>
    <name>halvo::PhoneField</name>
    <message>
        <source>Select country</source>
        <translation>انتخاب کشور</translation>
    </message>
    <message>
        <source>Country: %1</source>
        <translation>کشور: %1</translation>
    </message>
</context>
<context>
    <name>halvo::PickerDialog</name>
    <message>
        <source>Search</source>
        <translation>جستجو</translation>
    </message>
</context>
<context>
    <name>halvo::PinCodeVerificationV</name>
    <message>
        <source>Incorrect second password. The SMS code was accepted, but the account password did not match.</source>
        <translation>رمز دوم نادرست است. کد پیامکی پذیرفته شد، اما رمز حساب مطابقت نداشت.</translation>
    </message>
    <message>
        <source>The verification code may only contain digits</source>
        <translation>کد تأیید فقط می‌تواند شامل رقم باشد</translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation>خطای اتصال</translation>
    </message>
    <message>
        <source>Verify Phone Number</source>
        <translation>تأیید شماره تلفن</translation>
    </message>
    <message>
        <source>Enter verification code</source>
        <translation>کد تأیید را وارد کنید</translation>
    </message>
    <message>
        <source>We sent the verification code to </source>
        <translation>کد تأیید ارسال شد به </translation>
    </message>
    <message>
        <source>Please enter the correct verification code</source>
        <translation>لطفاً کد تأیید صحیح را وارد کنید</translation>
    </message>
    <message>
        <source>Resend verification code</source>
        <translation>ارسال دوباره کد تأیید</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>پشتیبانی</translation>
    </message>
    <message>
        <source>Wrong verification code</source>
        <translation>کد تأیید نادرست است</translation>
    </message>
</context>
<context>
    <name>halvo::PrivacyOptionsSheet</name>
    <message>
        <source>Privacy</source>
        <translation>حریم خصوصی</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>سیاست حفظ حریم خصوصی</translation>
    </message>
    <message>
        <source>Privacy Choices</source>
        <translation>انتخاب‌های حریم خصوصی</translation>
    </message>
</context>
<context>
    <name>halvo::RFCodeWaitingBanner</name>
    <message>
        <source>Waiting to receive code from sensor</source>
        <translation>در انتظار دریافت کد از سنسور</translation>
    </message>
    <message>
        <source>Press a button on your sensor or remote to detect it</source>
        <translation>یک دکمه روی سنسور یا ریموت بزنید تا شناسایی شود</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
</context>
<context>
    <name>halvo::RFConnectionErrorBanner</name>
    <message>
        <source>Module connection error. Make sure you&apos;re connected to the same WiFi network as the module.</source>
        <translation>خطای اتصال به ماژول. مطمئن شوید به همان شبکه وای‌فای ماژول وصل هستید.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
</context>
<context>
    <name>halvo::RFSensorCard</name>
    <message>
        <source>Undefined</source>
        <translation>تعریف‌نشده</translation>
    </message>
    <message>
        <source>Zone:</source>
        <translation>ناحیه:</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>ورودی</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>فرمان:</translation>
    </message>
    <message>
        <source>Code:</source>
        <translation>کد:</translation>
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
        <translation>ورودی</translation>
    </message>
    <message>
        <source>Code:</source>
        <translation>کد:</translation>
    </message>
    <message>
        <source>Command Name</source>
        <translation>نام فرمان</translation>
    </message>
    <message>
        <source>Sensor Name</source>
        <translation>نام سنسور</translation>
    </message>
    <message>
        <source>e.g. Main Remote, Bedroom</source>
        <translation>مثلاً ریموت اصلی، اتاق خواب</translation>
    </message>
    <message>
        <source>e.g. Front Door, Living Room</source>
        <translation>مثلاً درب ورودی، پذیرایی</translation>
    </message>
    <message>
        <source>Name cannot be empty</source>
        <translation>نام نمی‌تواند خالی باشد</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>ناحیه</translation>
    </message>
    <message>
        <source>Choose when this sensor should trigger an alarm</source>
        <translation>انتخاب کنید این سنسور چه زمانی هشدار دهد</translation>
    </message>
    <message>
        <source>Command to security system</source>
        <translation>فرمان به سیستم امنیتی</translation>
    </message>
    <message>
        <source>Choose what action this button will perform</source>
        <translation>انتخاب کنید این دکمه چه کاری انجام دهد</translation>
    </message>
    <message>
        <source>Disarm the security system</source>
        <translation>غیرفعال کردن سیستم امنیتی</translation>
    </message>
    <message>
        <source>Edit Command</source>
        <translation>ویرایش فرمان</translation>
    </message>
    <message>
        <source>Edit Sensor</source>
        <translation>ویرایش سنسور</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Name must be at most 16 characters</source>
        <translation>نام حداکثر می‌تواند ۱۶ نویسه باشد</translation>
    </message>
    <message>
        <source>Please fill in the required fields</source>
        <translation>لطفاً فیلدهای الزامی را پر کنید</translation>
    </message>
    <message>
        <source>Zone cannot be empty</source>
        <translation>ناحیه نمی‌تواند خالی باشد</translation>
    </message>
    <message>
        <source>Command cannot be empty</source>
        <translation>فرمان نمی‌تواند خالی باشد</translation>
    </message>
</context>
<context>
    <name>halvo::RFSensorsEmptyState</name>
    <message>
        <source>You haven&apos;t added any sensors yet</source>
        <translation>هنوز سنسوری اضافه نکرده‌اید</translation>
    </message>
    <message>
        <source>Add sensors and remotes to configure your alarm system</source>
        <translation>برای پیکربندی سیستم دزدگیر، سنسور و ریموت اضافه کنید</translation>
    </message>
    <message>
        <source>Add Sensor</source>
        <translation>افزودن سنسور</translation>
    </message>
</context>
<context>
    <name>halvo::RFSensorsV</name>
    <message>
        <source>Add Sensor</source>
        <translation>افزودن سنسور</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>بی‌سیم</translation>
    </message>
    <message>
        <source>Wired</source>
        <translation>سیمی</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>ریموت</translation>
    </message>
    <message>
        <source>This sensor was previously added with the name</source>
        <translation>این سنسور قبلاً با این نام اضافه شده است:</translation>
    </message>
    <message>
        <source>Sensor not found</source>
        <translation>سنسور پیدا نشد</translation>
    </message>
    <message>
        <source>Delete sensor?</source>
        <translation>سنسور حذف شود؟</translation>
    </message>
</context>
<context>
    <name>halvo::RedesignedOutputTile</name>
    <message>
        <source>Output </source>
        <translation>خروجی </translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
</context>
<context>
    <name>halvo::RuleCard</name>
    <message>
        <source>Unnamed Automation</source>
        <translation>خودکارسازی بی‌نام</translation>
    </message>
    <message>
        <source>If</source>
        <translation>اگر</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>آنگاه</translation>
    </message>
    <message>
        <source>No conditions</source>
        <translation>بدون شرط</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 مورد دیگر</translation>
    </message>
    <message>
        <source>No actions</source>
        <translation>بدون عمل</translation>
    </message>
</context>
<context>
    <name>halvo::RulePickDialog</name>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
</context>
<context>
    <name>halvo::SSSettingsV</name>
    <message>
        <source>Security settings</source>
        <translation>تنظیمات امنیتی</translation>
    </message>
    <message>
        <source>Alarm Settings</source>
        <translation>تنظیمات هشدار</translation>
    </message>
    <message>
        <source>Alarm Duration (Seconds)</source>
        <translation>مدت هشدار (ثانیه)</translation>
    </message>
    <message>
        <source>Same sensor notification timeout (Seconds)</source>
        <translation>فاصله اعلان‌های یک سنسور (ثانیه)</translation>
    </message>
    <message>
        <source>Alarm Status</source>
        <translation>وضعیت هشدار</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>ذخیره شد</translation>
    </message>
</context>
<context>
    <name>halvo::SceneEditV</name>
    <message>
        <source>New Scene</source>
        <translation>سناریوی جدید</translation>
    </message>
    <message>
        <source>Scene Name</source>
        <translation>نام سناریو</translation>
    </message>
    <message>
        <source>Unnamed</source>
        <translation>بی‌نام</translation>
    </message>
    <message>
        <source>Scene Outputs</source>
        <translation>خروجی‌های سناریو</translation>
    </message>
    <message>
        <source>No outputs added yet</source>
        <translation>هنوز خروجی‌ای افزوده نشده</translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Add Output</source>
        <translation>افزودن خروجی</translation>
    </message>
    <message>
        <source>Enter scene name</source>
        <translation>نام سناریو را وارد کنید</translation>
    </message>
    <message>
        <source>No more outputs available</source>
        <translation>خروجی دیگری در دسترس نیست</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>انتخاب خروجی</translation>
    </message>
    <message>
        <source>Select State</source>
        <translation>انتخاب وضعیت</translation>
    </message>
</context>
<context>
    <name>halvo::ScenesV</name>
    <message>
        <source>The module sent more scenes than it can hold, or some numbered out of range; those are not shown</source>
        <translation>ماژول بیش از گنجایش خود سناریوها فرستاد یا شمارهٔ برخی خارج از محدوده است؛ آن‌ها نشان داده نمی‌شوند</translation>
    </message>
    <message>
        <source>Scenes</source>
        <translation>سناریوها</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>افزودن</translation>
    </message>
    <message>
        <source>No scenes available</source>
        <translation>سناریویی موجود نیست</translation>
    </message>
    <message>
        <source>Create First Scene</source>
        <translation>ساخت نخستین سناریو</translation>
    </message>
    <message>
        <source>All scene numbers from 1 to 100 are in use. Delete a scene to add another.</source>
        <translation>همه شماره‌های سناریو از ۱ تا ۱۰۰ استفاده شده‌اند. برای افزودن سناریوی تازه، یک سناریو را حذف کنید.</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>ذخیره شد</translation>
    </message>
    <message>
        <source>Executed</source>
        <translation>اجرا شد</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this scene?</source>
        <translation>آیا از حذف این سناریو مطمئن هستید؟</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>حذف شد</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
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
        <translation>ویرایش برنامه</translation>
    </message>
    <message>
        <source>Enter a schedule name</source>
        <translation>نام برنامه را وارد کنید</translation>
    </message>
    <message>
        <source>Schedule name</source>
        <translation>نام برنامه</translation>
    </message>
    <message>
        <source>Schedule type</source>
        <translation>نوع برنامه</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>هفتگی</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>دوره‌ای</translation>
    </message>
    <message>
        <source>Days of Week</source>
        <translation>روزهای هفته</translation>
    </message>
    <message>
        <source>Sa</source>
        <translation>ش</translation>
    </message>
    <message>
        <source>Su</source>
        <translation>ی</translation>
    </message>
    <message>
        <source>Mo</source>
        <translation>د</translation>
    </message>
    <message>
        <source>Tu</source>
        <translation>س</translation>
    </message>
    <message>
        <source>We</source>
        <translation>چ</translation>
    </message>
    <message>
        <source>Th</source>
        <translation>پ</translation>
    </message>
    <message>
        <source>Fr</source>
        <translation>ج</translation>
    </message>
    <message>
        <source>Start times</source>
        <translation>زمان‌های شروع</translation>
    </message>
    <message>
        <source>No start time selected</source>
        <translation>زمان شروعی انتخاب نشده</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Add start time</source>
        <translation>افزودن زمان شروع</translation>
    </message>
    <message>
        <source>Repeat every</source>
        <translation>تکرار هر</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>روز</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>ساعت</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>دقیقه</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>ثانیه</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>زمان شروع</translation>
    </message>
    <message>
        <source>In %1 days, %2 hours and %3 minutes</source>
        <translation>%1 روز، %2 ساعت و %3 دقیقه دیگر</translation>
    </message>
    <message>
        <source>Time Range</source>
        <translation>بازه زمانی</translation>
    </message>
    <message>
        <source>No time ranges</source>
        <translation>بازه زمانی‌ای نیست</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 تا %2</translation>
    </message>
    <message>
        <source>Add time range</source>
        <translation>افزودن بازه زمانی</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>خروجی‌ها</translation>
    </message>
    <message>
        <source>No output selected</source>
        <translation>خروجی‌ای انتخاب نشده</translation>
    </message>
    <message>
        <source>Add Output</source>
        <translation>افزودن خروجی</translation>
    </message>
    <message>
        <source>Seasonal settings</source>
        <translation>تنظیمات فصلی</translation>
    </message>
    <message>
        <source>Adjusts watering durations seasonally</source>
        <translation>مدت آبیاری را بر حسب فصل تنظیم می‌کند</translation>
    </message>
    <message>
        <source>Use base durations year-round</source>
        <translation>استفاده از مدت‌های پایه در تمام سال</translation>
    </message>
    <message>
        <source>Enabled %1%</source>
        <translation>فعال %1%</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>غیرفعال</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>سنسورها</translation>
    </message>
    <message>
        <source>No sensor conditions</source>
        <translation>شرط سنسوری نیست</translation>
    </message>
    <message>
        <source>greater than</source>
        <translation>بیشتر از</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>کمتر از</translation>
    </message>
    <message>
        <source>Add sensor condition</source>
        <translation>افزودن شرط سنسور</translation>
    </message>
    <message>
        <source>You can select at most 5 start times</source>
        <translation>حداکثر ۵ زمان شروع می‌توانید انتخاب کنید</translation>
    </message>
    <message>
        <source>The period is too long</source>
        <translation>دوره خیلی طولانی است</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>زمان پایان</translation>
    </message>
    <message>
        <source>End time must be after start time</source>
        <translation>زمان پایان باید بعد از زمان شروع باشد</translation>
    </message>
    <message>
        <source>All outputs are already added.</source>
        <translation>همه خروجی‌ها قبلاً اضافه شده‌اند.</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>خروجی %1</translation>
    </message>
    <message>
        <source>Select output</source>
        <translation>انتخاب خروجی</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this output?</source>
        <translation>آیا مطمئن هستید که می‌خواهید این خروجی را حذف کنید؟</translation>
    </message>
    <message>
        <source>No more sensors available.</source>
        <translation>سنسور دیگری در دسترس نیست.</translation>
    </message>
    <message>
        <source>Sensor %1</source>
        <translation>سنسور %1</translation>
    </message>
    <message>
        <source>Select sensor</source>
        <translation>انتخاب سنسور</translation>
    </message>
    <message>
        <source>Select condition</source>
        <translation>انتخاب شرط</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>مقدار</translation>
    </message>
    <message>
        <source>The module is gone</source>
        <translation>ماژول دیگر در فهرست نیست</translation>
    </message>
    <message>
        <source>Select days</source>
        <translation>انتخاب روزها</translation>
    </message>
    <message>
        <source>Legacy v0 devices require exactly one weekly start time.</source>
        <translation>دستگاه‌های قدیمی v0 دقیقاً به یک زمان شروع هفتگی نیاز دارند.</translation>
    </message>
    <message>
        <source>Drag or press Alt+Up / Alt+Down to move</source>
        <translation>بکشید یا Alt+Up / Alt+Down را بزنید تا جابه‌جا شود</translation>
    </message>
</context>
<context>
    <name>halvo::SchedHomeV</name>
    <message>
        <source>The module sent more schedules than it can hold, or some numbered out of range; those are not shown</source>
        <translation>ماژول بیش از گنجایش خود برنامه‌ها فرستاد یا شمارهٔ برخی خارج از محدوده است؛ آن‌ها نشان داده نمی‌شوند</translation>
    </message>
    <message>
        <source>Schedules</source>
        <translation>برنامه‌ها</translation>
    </message>
    <message>
        <source>New</source>
        <translation>جدید</translation>
    </message>
    <message>
        <source>No schedules yet</source>
        <translation>هنوز برنامه‌ای نیست</translation>
    </message>
    <message>
        <source>Create a schedule to run outputs at the times you choose, daily, weekly, or on a custom interval.</source>
        <translation>برنامه‌ای بسازید تا خروجی‌ها در زمان‌های دلخواه شما، روزانه، هفتگی یا با فاصله دلخواه اجرا شوند.</translation>
    </message>
    <message>
        <source>Create your first schedule</source>
        <translation>اولین برنامه را بسازید</translation>
    </message>
    <message>
        <source>At most %1 schedules can be created</source>
        <translation>حداکثر %1 برنامه می‌توان ساخت</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>ذخیره شد</translation>
    </message>
    <message>
        <source>Run this schedule now?</source>
        <translation>این برنامه الان اجرا شود؟</translation>
    </message>
    <message>
        <source>Executed</source>
        <translation>اجرا شد</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this schedule?</source>
        <translation>آیا مطمئن هستید که می‌خواهید این برنامه را حذف کنید؟</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>حذف شد</translation>
    </message>
</context>
<context>
    <name>halvo::SchedOutputEditV</name>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>Wait %1 after schedule starts</source>
        <translation>%1 پس از شروع برنامه صبر کن</translation>
    </message>
    <message>
        <source>Turn %1 %2</source>
        <translation>%1 را %2 کن</translation>
    </message>
    <message>
        <source>Keep it %1 for %2</source>
        <translation>به مدت %2 %1 بماند</translation>
    </message>
    <message>
        <source>Then turn it %1</source>
        <translation>سپس %1 کن</translation>
    </message>
    <message>
        <source>Leave it %1 until another command changes it</source>
        <translation>%1 بماند تا فرمان دیگری آن را تغییر دهد</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>When this schedule runs</source>
        <translation>وقتی این برنامه اجرا شود</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>زمان‌بندی</translation>
    </message>
    <message>
        <source>Duration is zero</source>
        <translation>مدت صفر است</translation>
    </message>
    <message>
        <source>Action when activated</source>
        <translation>عمل هنگام فعال شدن</translation>
    </message>
    <message>
        <source>Command duration</source>
        <translation>مدت فرمان</translation>
    </message>
    <message>
        <source>How long the command stays applied</source>
        <translation>فرمان چه مدت اعمال بماند</translation>
    </message>
    <message>
        <source>Command delay</source>
        <translation>تأخیر فرمان</translation>
    </message>
    <message>
        <source>Wait after the schedule starts, before applying this output command</source>
        <translation>مکث پس از شروع برنامه، پیش از اعمال فرمان این خروجی</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>تنظیمات پیشرفته</translation>
    </message>
    <message>
        <source>Active duration</source>
        <translation>مدت فعال</translation>
    </message>
</context>
<context>
    <name>halvo::ScheduleClockStrip</name>
    <message>
        <source>Sync clock</source>
        <translation>همگام‌سازی ساعت</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>بررسی دوباره</translation>
    </message>
</context>
<context>
    <name>halvo::SeasonalDialog</name>
    <message>
        <source>Seasonal settings</source>
        <translation>تنظیمات فصلی</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>Enabled %1%</source>
        <translation>فعال %1%</translation>
    </message>
    <message>
        <source>Times will be adjusted according to the entered percentage</source>
        <translation>زمان‌ها بر اساس درصد واردشده تنظیم می‌شوند</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>غیرفعال</translation>
    </message>
    <message>
        <source>Times will be applied without changes</source>
        <translation>زمان‌ها بدون تغییر اعمال می‌شوند</translation>
    </message>
</context>
<context>
    <name>halvo::SecondPasswordDialog</name>
    <message>
        <source>Second password required</source>
        <translation>رمز دوم لازم است</translation>
    </message>
    <message>
        <source>SMS code accepted. This account also has a second password set for extra protection.</source>
        <translation>کد پیامکی پذیرفته شد. این حساب برای امنیت بیشتر رمز دوم نیز دارد.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>رمز عبور</translation>
    </message>
    <message>
        <source>Enter second password</source>
        <translation>رمز دوم را وارد کنید</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>نمایش</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>پنهان</translation>
    </message>
    <message>
        <source>Password is required for this account</source>
        <translation>این حساب به رمز عبور نیاز دارد</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
</context>
<context>
    <name>halvo::SettingsV</name>
    <message>
        <source>System</source>
        <translation>سیستم</translation>
    </message>
    <message>
        <source>Light mode</source>
        <translation>حالت روشن</translation>
    </message>
    <message>
        <source>Dark mode</source>
        <translation>حالت تیره</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>About app</source>
        <translation>دربارهٔ برنامه</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>نسخه: </translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>ظاهر</translation>
    </message>
    <message>
        <source>App protection</source>
        <translation>محافظت از برنامه</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>پوسته</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>زبان</translation>
    </message>
</context>
<context>
    <name>halvo::ShareWithV</name>
    <message>
        <source>Sharing</source>
        <translation>اشتراک‌گذاری</translation>
    </message>
    <message>
        <source>Module successfully shared. Restart the module to apply changes.</source>
        <translation>ماژول با موفقیت به اشتراک گذاشته شد. برای اعمال تغییرات، ماژول را دوباره راه‌اندازی کنید.</translation>
    </message>
    <message>
        <source>After transfer, only the new owner can access this device. Are you sure?</source>
        <translation>پس از انتقال، فقط مالک جدید به این دستگاه دسترسی دارد. مطمئن هستید؟</translation>
    </message>
    <message>
        <source>Are you sure you want to remove access for </source>
        <translation>آیا دسترسی حذف شود برای </translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Share with new user</source>
        <translation>اشتراک‌گذاری با کاربر جدید</translation>
    </message>
    <message>
        <source>Share with</source>
        <translation>اشتراک‌گذاری با</translation>
    </message>
    <message>
        <source>Transfer ownership</source>
        <translation>انتقال مالکیت</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>شماره تلفن</translation>
    </message>
</context>
<context>
    <name>halvo::SimUsersV</name>
    <message>
        <source>Error fetching data</source>
        <translation>خطا در دریافت اطلاعات</translation>
    </message>
    <message>
        <source>SIM users</source>
        <translation>کاربران سیم‌کارت</translation>
    </message>
    <message>
        <source>Add SIM user</source>
        <translation>افزودن کاربر سیم‌کارت</translation>
    </message>
    <message>
        <source>No SIM users yet</source>
        <translation>هنوز کاربر سیم‌کارتی ندارید</translation>
    </message>
    <message>
        <source>Add phone numbers that are allowed to call the device.</source>
        <translation>شماره‌هایی را اضافه کنید که اجازه دارند با دستگاه تماس بگیرند.</translation>
    </message>
    <message>
        <source>Remove SIM user </source>
        <translation>حذف کاربر سیم‌کارت </translation>
    </message>
    <message>
        <source>This phone number is already added</source>
        <translation>این شماره تلفن قبلاً اضافه شده است</translation>
    </message>
</context>
<context>
    <name>halvo::SirenActiveBanner</name>
    <message>
        <source>Alarm Siren</source>
        <translation>آژیر هشدار</translation>
    </message>
    <message>
        <source>Alarm active</source>
        <translation>هشدار فعال</translation>
    </message>
</context>
<context>
    <name>halvo::SourceBanner</name>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
</context>
<context>
    <name>halvo::StandInPage</name>
    <message>
        <source>This page is not available yet.</source>
        <translation>این صفحه هنوز در دسترس نیست.</translation>
    </message>
</context>
<context>
    <name>halvo::SubModuleInputV</name>
    <message>
        <source>Input </source>
        <translation>ورودی </translation>
    </message>
    <message>
        <source>Active</source>
        <translation>فعال</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>غیرفعال</translation>
    </message>
</context>
<context>
    <name>halvo::SubModuleSwitchV</name>
    <message>
        <source>Output </source>
        <translation>خروجی </translation>
    </message>
    <message>
        <source>On</source>
        <translation>روشن</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
</context>
<context>
    <name>halvo::SupportEmojiPickerButton</name>
    <message>
        <source>Choose an emoji</source>
        <translation>یک ایموجی انتخاب کنید</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Emoji</source>
        <translation>ایموجی</translation>
    </message>
</context>
<context>
    <name>halvo::SupportHubV</name>
    <message>
        <source>Contact support</source>
        <translation>تماس با پشتیبانی</translation>
    </message>
    <message>
        <source>How can we help?</source>
        <translation>چطور می‌توانیم کمک کنیم؟</translation>
    </message>
    <message>
        <source>Ask a question or report a problem, then follow the conversation here.</source>
        <translation>سؤالی بپرسید یا مشکلی را گزارش کنید و گفتگو را همین‌جا دنبال کنید.</translation>
    </message>
    <message>
        <source>Ask for help</source>
        <translation>درخواست کمک</translation>
    </message>
    <message>
        <source>Your message becomes a support request you can return to at any time.</source>
        <translation>پیام شما به یک درخواست پشتیبانی تبدیل می‌شود که هر زمان می‌توانید به آن برگردید.</translation>
    </message>
    <message>
        <source>Active requests</source>
        <translation>درخواست‌های فعال</translation>
    </message>
    <message>
        <source>Waiting for you</source>
        <translation>در انتظار شما</translation>
    </message>
    <message>
        <source>My requests</source>
        <translation>درخواست‌های من</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>تازه‌سازی</translation>
    </message>
    <message>
        <source>Support is unavailable</source>
        <translation>پشتیبانی در دسترس نیست</translation>
    </message>
    <message>
        <source>We could not connect to support. Please try again shortly.</source>
        <translation>اتصال به پشتیبانی ممکن نشد. لطفاً کمی بعد دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
    <message>
        <source>No requests yet</source>
        <translation>هنوز درخواستی ندارید</translation>
    </message>
    <message>
        <source>Your support conversations will stay here.</source>
        <translation>گفتگوهای پشتیبانی شما اینجا می‌مانند.</translation>
    </message>
</context>
<context>
    <name>halvo::SupportTicketV</name>
    <message>
        <source>Reply</source>
        <translation>پاسخ</translation>
    </message>
    <message>
        <source>Write your reply…</source>
        <translation>پاسخ خود را بنویسید…</translation>
    </message>
    <message>
        <source>Delete message</source>
        <translation>حذف پیام</translation>
    </message>
    <message>
        <source>Delete this message from your conversation?</source>
        <translation>این پیام از گفتگوی شما حذف شود؟</translation>
    </message>
    <message>
        <source>Updated device information sent</source>
        <translation>اطلاعات به‌روز دستگاه ارسال شد</translation>
    </message>
    <message>
        <source>Support requested updated device information</source>
        <translation>پشتیبانی اطلاعات به‌روز دستگاه را درخواست کرده است</translation>
    </message>
    <message>
        <source>Complete the requested checks, then send the updated device information.</source>
        <translation>بررسی‌های خواسته‌شده را انجام دهید و سپس اطلاعات به‌روز دستگاه را بفرستید.</translation>
    </message>
    <message>
        <source>Includes app/platform details; configuration, state, and telemetry for all known devices; and recent app, packet, command, and connection logs. Credentials and raw packet contents are removed.</source>
        <translation>شامل جزئیات برنامه و سیستم‌عامل؛ پیکربندی، وضعیت و داده‌های تله‌متری همه دستگاه‌های شناخته‌شده؛ و گزارش‌های اخیر برنامه، بسته‌ها، فرمان‌ها و اتصال. اطلاعات ورود و محتوای خام بسته‌ها حذف می‌شوند.</translation>
    </message>
    <message>
        <source>Share diagnostics with support</source>
        <translation>اشتراک اطلاعات عیب‌یابی با پشتیبانی</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>گفتگو</translation>
    </message>
    <message>
        <source>You</source>
        <translation>شما</translation>
    </message>
    <message>
        <source>Velto support</source>
        <translation>پشتیبانی Velto</translation>
    </message>
    <message>
        <source>Sending a new reply will reopen this request.</source>
        <translation>ارسال پاسخ جدید این درخواست را دوباره باز می‌کند.</translation>
    </message>
    <message>
        <source>Send reply</source>
        <translation>ارسال پاسخ</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>پیوست‌ها</translation>
    </message>
    <message>
        <source>No screenshots or documents attached.</source>
        <translation>تصویر یا سندی پیوست نشده است.</translation>
    </message>
    <message>
        <source>Support request created</source>
        <translation>درخواست پشتیبانی ایجاد شد</translation>
    </message>
    <message>
        <source>The support team is waiting for your reply.</source>
        <translation>تیم پشتیبانی منتظر پاسخ شماست.</translation>
    </message>
    <message>
        <source>Reopen request</source>
        <translation>بازگشایی درخواست</translation>
    </message>
    <message>
        <source>Mark solved</source>
        <translation>حل شد</translation>
    </message>
    <message>
        <source>Contact support</source>
        <translation>تماس با پشتیبانی</translation>
    </message>
    <message>
        <source>Issue resolved?</source>
        <translation>مشکل حل شد؟</translation>
    </message>
    <message>
        <source>Support is unavailable</source>
        <translation>پشتیبانی در دسترس نیست</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>بازخوانی</translation>
    </message>
    <message>
        <source>No program on this computer opens %1. Choose where to save it.</source>
        <translation>هیچ برنامه‌ای در این رایانه %1 را باز نمی‌کند. جایی را برای ذخیرهٔ آن انتخاب کنید.</translation>
    </message>
    <message>
        <source>Save attachment</source>
        <translation>ذخیرهٔ پیوست</translation>
    </message>
    <message>
        <source>Attachment saved</source>
        <translation>پیوست ذخیره شد</translation>
    </message>
    <message>
        <source>The attachment could not be saved there.</source>
        <translation>پیوست در آنجا ذخیره نشد.</translation>
    </message>
</context>
<context>
    <name>halvo::TelegramConfigSheet</name>
    <message>
        <source>Telegram</source>
        <translation>تلگرام</translation>
    </message>
    <message>
        <source>Configure your Telegram bot</source>
        <translation>ربات تلگرام خود را پیکربندی کنید</translation>
    </message>
    <message>
        <source>Bot Token</source>
        <translation>توکن ربات</translation>
    </message>
    <message>
        <source>This field is required</source>
        <translation>این فیلد الزامی است</translation>
    </message>
    <message>
        <source>Chat ID</source>
        <translation>شناسه گفتگو</translation>
    </message>
    <message>
        <source>Create a bot via @BotFather on Telegram, then get your chat ID by messaging the bot and checking the updates API.</source>
        <translation>با ‎@BotFather در تلگرام یک ربات بسازید، سپس با فرستادن پیام به ربات و بررسی API به‌روزرسانی‌ها شناسه گفتگوی خود را به دست آورید.</translation>
    </message>
</context>
<context>
    <name>halvo::TextDialog</name>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>پاک کردن</translation>
    </message>
</context>
<context>
    <name>halvo::UserNameDialog</name>
    <message>
        <source>What should others call you?</source>
        <translation>دیگران شما را با چه نامی صدا کنند؟</translation>
    </message>
    <message>
        <source>This name will appear to people who share devices with you and in device activity.</source>
        <translation>این نام به کسانی که دستگاه‌ها را با شما به اشتراک می‌گذارند و در فعالیت دستگاه‌ها نمایش داده می‌شود.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>الان نه</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>در حال ذخیره...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ذخیره</translation>
    </message>
    <message>
        <source>Enter a name or choose Not now.</source>
        <translation>یک نام وارد کنید یا «الان نه» را انتخاب کنید.</translation>
    </message>
</context>
<context>
    <name>halvo::WDatePicker</name>
    <message>
        <source>Choose a date</source>
        <translation>یک تاریخ انتخاب کنید</translation>
    </message>
</context>
<context>
    <name>halvo::WDeviceNotFound</name>
    <message>
        <source>No new devices found yet.</source>
        <translation>هنوز دستگاه جدیدی پیدا نشده است.</translation>
    </message>
    <message>
        <source>For faster connection, please check the following:</source>
        <translation>برای اتصال سریع‌تر، موارد زیر را بررسی کنید:</translation>
    </message>
    <message>
        <source>Phone and device are connected to the same Wi-Fi network.</source>
        <translation>تلفن و دستگاه به یک شبکهٔ وای‌فای وصل باشند.</translation>
    </message>
    <message>
        <source>Turn off VPN temporarily.</source>
        <translation>موقتاً VPN را خاموش کنید.</translation>
    </message>
    <message>
        <source>In offline mode, modules on this network appear here by themselves and are switched directly. Sign in to see your account&apos;s modules and reach them from anywhere.</source>
        <translation>در حالت آفلاین، ماژول‌های این شبکه خودشان اینجا ظاهر می‌شوند و مستقیم کنترل می‌شوند. برای دیدن ماژول‌های حساب خود و دسترسی از هر جا، وارد شوید.</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>ورود</translation>
    </message>
</context>
<context>
    <name>halvo::WLastUpdate</name>
    <message>
        <source>Updated </source>
        <translation>آخرین به‌روزرسانی </translation>
    </message>
    <message>
        <source>Update failed</source>
        <translation>به‌روزرسانی ناموفق بود</translation>
    </message>
</context>
<context>
    <name>halvo::WNewDeviceCard</name>
    <message>
        <source>New device detected</source>
        <translation>دستگاه جدید پیدا شد</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>شناسه</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>افزودن</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>رد کردن</translation>
    </message>
    <message>
        <source>The device will not be added</source>
        <translation>دستگاه اضافه نخواهد شد</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>بازگشت</translation>
    </message>
    <message>
        <source>You can change this later from the Devices page in the side menu.</source>
        <translation>می‌توانید بعداً این را از صفحهٔ دستگاه‌ها در منوی کناری تغییر دهید.</translation>
    </message>
</context>
<context>
    <name>halvo::WSS_ON_OFF</name>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
</context>
<context>
    <name>halvo::WSceneCard</name>
    <message>
        <source>Scene </source>
        <translation>سناریو </translation>
    </message>
</context>
<context>
    <name>halvo::WSheetFrame</name>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>تأیید</translation>
    </message>
</context>
<context>
    <name>halvo::WTextField</name>
    <message>
        <source>Enter a whole number</source>
        <translation>یک عدد صحیح وارد کنید</translation>
    </message>
    <message>
        <source>Enter a number from %1 to %2</source>
        <translation>عددی از %1 تا %2 وارد کنید</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as 192.168.1.20, optionally with a port</source>
        <translation>یک نشانی IPv4 مانند 192.168.1.20 وارد کنید، در صورت نیاز با درگاه</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>پنهان کردن</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>نمایش</translation>
    </message>
</context>
<context>
    <name>halvo::WebhookConfigSheet</name>
    <message>
        <source>Webhook</source>
        <translation>وب‌هوک</translation>
    </message>
    <message>
        <source>Configure your webhook endpoint</source>
        <translation>نشانی وب‌هوک خود را پیکربندی کنید</translation>
    </message>
    <message>
        <source>Webhook URL</source>
        <translation>نشانی وب‌هوک</translation>
    </message>
    <message>
        <source>HTTP Method</source>
        <translation>روش HTTP</translation>
    </message>
    <message>
        <source>Custom Headers (Optional)</source>
        <translation>سرآیندهای سفارشی (اختیاری)</translation>
    </message>
    <message>
        <source>Header Name</source>
        <translation>نام سرآیند</translation>
    </message>
    <message>
        <source>Header Value</source>
        <translation>مقدار سرآیند</translation>
    </message>
    <message>
        <source>Your server will receive a POST request with JSON payload containing the alert details.</source>
        <translation>سرور شما یک درخواست POST با محتوای JSON شامل جزئیات هشدار دریافت می‌کند.</translation>
    </message>
</context>
<context>
    <name>halvo::devices::DeviceCard</name>
    <message>
        <source>Manual</source>
        <translation>دستی</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>خودکار</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>نسخه فریمور</translation>
    </message>
    <message>
        <source>Hardware version</source>
        <translation>نسخه سخت‌افزار</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>نمایش</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>پنهان کردن</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>بازخوانی</translation>
    </message>
</context>
<context>
    <name>halvo::ui::AppBootstrap</name>
    <message>
        <source>No system keyring answered: module passwords and your sign-in are kept only until the app closes.</source>
        <translation>هیچ جاکلیدی سیستمی پاسخ نداد: گذرواژه‌های ماژول‌ها و ورود شما فقط تا بسته شدن برنامه نگه داشته می‌شوند.</translation>
    </message>
</context>
</TS>
