<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>Connection error</source>
        <translation>خطأ في الاتصال</translation>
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
    <name>halvo::CAppBar2</name>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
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
    <name>halvo::PickerDialog</name>
    <message>
        <source>Search</source>
        <translation>بحث</translation>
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
</TS>
