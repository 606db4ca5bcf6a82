/*
 * Runs the test classes that Registrar objects collect in one shared list during static
 * initialization. The exit code is 0 when the summed QTest::qExec results are zero, 1 when they
 * are not, and 2 when no class ran.
 */
#include "support/TestRegistry.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>
#include <cstring>

namespace halvo::test {
std::vector<std::pair<const char*, TestFactory>>& registry() {
    // Built on first use, so registrars in other source files can append whatever their
    // initialization order.
    static std::vector<std::pair<const char*, TestFactory>> r;
    return r;
}
}  // namespace halvo::test

// Usage: tst_area [ClassName] [QtTest options...]. Without a class name every class runs.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setApplicationName(QStringLiteral("halvo-test"));

    const char* only = nullptr;
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (!only && argv[i][0] != '-' && i == 1) {
            only = argv[i];
            continue;
        }
        args.push_back(argv[i]);
    }
    int failures = 0;
    bool ran = false;
    for (auto& [name, factory] : halvo::test::registry()) {
        if (only && std::strcmp(only, name) != 0) continue;
        ran = true;
        auto obj = factory();
        failures += QTest::qExec(obj.get(), static_cast<int>(args.size()), args.data());
    }
    if (!ran) {
        fprintf(stderr, "no test class matched\n");
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
