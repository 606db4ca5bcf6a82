// The first run's date and time picker: the dates it allows (from the earlier of now and
// the start value to a year ahead, or to a later start value), a dismissed date that ends
// it, a dismissed time that keeps the start value's hour and minute, and the text of a
// moment in languages other than Persian.
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "ui/kit/form/WPickers.h"
#include "ui/schedule/SchedulePickers.h"

#include <QAbstractButton>
#include <QTest>

using namespace halvo;

namespace {

struct PickerRun {
    std::shared_ptr<std::optional<QDateTime>> result = std::make_shared<std::optional<QDateTime>>();
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
};

QCoro::Task<> runPicker(QWidget* host, QDateTime initial, QDateTime now, PickerRun run) {
    *run.result = co_await showDateAndTimePicker(host, initial, now);
    *run.done = true;
}

PickerRun startPicker(test::UiHost& host, const QDateTime& initial, const QDateTime& now) {
    PickerRun run;
    QCoro::connect(runPicker(host.window.get(), initial, now, run), host.window.get(), [] {});
    return run;
}

QDateTime at(int y, int m, int d, int h = 0, int mi = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi), Qt::LocalTime); }

void pressIn(QWidget* sheet, const char* button) {
    auto* b = sheet->findChild<QAbstractButton*>(QString::fromLatin1(button));
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace

class DateTimePickerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void range_data() {
        QTest::addColumn<QDateTime>("initial");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // Now: 20 March 2024, 10:00.
        QTest::newRow("start in the past") << at(2024, 1, 1, 8, 15) << QDate(2024, 1, 1) << QDate(2025, 3, 20);
        QTest::newRow("start next week") << at(2024, 3, 27, 8, 15) << QDate(2024, 3, 20) << QDate(2025, 3, 20);
        QTest::newRow("start in two years") << at(2026, 6, 1, 8, 15) << QDate(2024, 3, 20) << QDate(2026, 6, 1);
    }
    void range() {
        QFETCH(QDateTime, initial);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        test::UiHost host;
        PickerRun run = startPicker(host, initial, at(2024, 3, 20, 10));
        QWidget* sheet = nullptr;
        QTRY_VERIFY((sheet = host.overlay(QStringLiteral("scheduleDateSheet"))));
        auto* date = sheet->findChild<WDatePicker*>(QStringLiteral("scheduleDate"));
        QVERIFY(date);
        QCOMPARE(date->value(), initial.date());
        QVERIFY(date->problem().isEmpty());
        for (const auto& [day, allowed] : {std::pair{first.addDays(-1), false}, std::pair{first, true},
                                           std::pair{last, true}, std::pair{last.addDays(1), false}}) {
            date->setValue(day);
            QCOMPARE(date->problem().isEmpty(), allowed);
        }
        // A date outside the range is not taken; dismissing the date ends it, with no time.
        date->setValue(last.addDays(1));
        pressIn(sheet, "sheetDone");
        QVERIFY(host.overlay(QStringLiteral("scheduleDateSheet")));
        pressIn(sheet, "sheetCancel");
        QTRY_VERIFY(*run.done);
        QVERIFY(!*run.result);
        QVERIFY(!host.overlay(QStringLiteral("scheduleTimeSheet")));
    }

    // A new date with the time dismissed keeps the start value's hour and minute; seconds 0.
    void dismissedTimeKeepsTheHour() {
        test::UiHost host;
        QDateTime initial = at(2024, 3, 25, 8, 15);
        initial = initial.addSecs(42);
        PickerRun run = startPicker(host, initial, at(2024, 3, 20, 10));
        QWidget* sheet = nullptr;
        QTRY_VERIFY((sheet = host.overlay(QStringLiteral("scheduleDateSheet"))));
        sheet->findChild<WDatePicker*>(QStringLiteral("scheduleDate"))->setValue(QDate(2024, 4, 2));
        pressIn(sheet, "sheetDone");
        QWidget* time = nullptr;
        QTRY_VERIFY((time = host.overlay(QStringLiteral("scheduleTimeSheet"))));
        pressIn(time, "sheetCancel");
        QTRY_VERIFY(*run.done);
        QCOMPARE(*run.result, std::optional<QDateTime>(at(2024, 4, 2, 8, 15)));
    }

    void textOutsidePersian_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("3/20/2024 06:30");
        QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("20.3.2024 06:30");
    }
    void textOutsidePersian() {
        QFETCH(QString, lang);
        const auto mode = test::shotModeScope(false, lang);
        QTEST(formatScheduleDateTime(at(2024, 3, 20, 6, 30), QLocale(lang)), "text");
    }
};

HALVO_TEST(DateTimePickerTest)
#include "tst_date_time_picker.moc"
