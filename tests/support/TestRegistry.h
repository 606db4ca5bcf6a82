#pragma once
// One executable per test folder: each test class registers itself and the shared main
// runs them all in order (a QApplication exists, offscreen).
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace halvo::test {

using TestFactory = std::function<std::unique_ptr<QObject>()>;
std::vector<std::pair<const char*, TestFactory>>& registry();

struct Registrar {
    Registrar(const char* name, TestFactory f) { registry().emplace_back(name, std::move(f)); }
};

}  // namespace halvo::test

#define HALVO_TEST(Class) \
    static ::halvo::test::Registrar halvo_registrar_##Class(#Class, [] { return std::unique_ptr<QObject>(new Class); });
