<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fa">
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>Close</source>
        <translation>بستن</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>Connection error</source>
        <translation>خطای اتصال</translation>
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
    <name>halvo::CAppBar2</name>
    <message>
        <source>Back</source>
        <translation>بازگشت</translation>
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
    <name>halvo::PickerDialog</name>
    <message>
        <source>Search</source>
        <translation>جستجو</translation>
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
</TS>
