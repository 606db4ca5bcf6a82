/*
 * Builds raw JSON texts of stored device entries, sound and faulty. Some pieces end in a comma
 * with the object still open: the caller appends times() and a closing brace before parsing.
 * badTime(), storedA() and storedC() are closed objects already.
 */
#pragma once
// Stored device-list texts for the tests.
#include <QString>

namespace halvo::test::entries {

// Has no comma at either end, so it must come last in an open piece.
inline QString times() {
    return QStringLiteral("\"firstSeen\":\"2024-01-01T00:00:00Z\",\"lastUpdated\":\"2024-01-01T00:00:00Z\"");
}
inline QString noDetection() { return QStringLiteral("{\"mid\":\"A\",\"ip\":\"1.2.3.4\","); }
inline QString otherDetection() {
    return QStringLiteral("{\"mid\":\"A\",\"ip\":\"\",\"detection\":\"MDNS\",\"show\":true,");
}
inline QString showNull() {
    return QStringLiteral("{\"mid\":\"A\",\"ip\":\"x\",\"detection\":\"mdns\",\"show\":null,");
}
inline QString showText() { return QStringLiteral("{\"mid\":\"A\",\"ip\":\"x\",\"show\":\"yes\","); }
inline QString midMissing() { return QStringLiteral("{\"ip\":\"x\","); }
inline QString ipNumber() { return QStringLiteral("{\"mid\":\"A\",\"ip\":5,"); }
// Closed, because it brings its own two times; times() after it would repeat the keys.
inline QString badTime() {
    return QStringLiteral(
        "{\"mid\":\"A\",\"ip\":\"x\",\"firstSeen\":\"soon\",\"lastUpdated\":\"2024-01-01T00:00:00Z\"}");
}
inline QString configList() { return QStringLiteral("{\"mid\":\"A\",\"ip\":\"x\",\"config\":[],"); }
inline QString badCrashWarning() {
    return QStringLiteral("{\"mid\":\"A\",\"ip\":\"x\",\"coredumpWarning\":{\"status\":1},");
}
inline QString storedA() {
    return QStringLiteral(
        "{\"mid\":\"A\",\"ip\":\"1.2.3.4\",\"firstSeen\":\"2024-01-01T00:00:00Z\",\"lastUpdated\":\"2024-01-01T00:00:"
        "00Z\"}");
}
inline QString storedC() {
    return QStringLiteral(
        "{\"mid\":\"C\",\"ip\":\"1.2.3.5\",\"firstSeen\":\"2024-01-01T00:00:00Z\",\"lastUpdated\":\"2024-01-01T00:00:"
        "00Z\"}");
}
// Brings the commas for both sides, so it fits straight between two entries.
inline QString badMiddle() { return QStringLiteral(",{\"mid\":7},"); }
// Valid JSON on the outside, a string, whose content fails when parsed again.
inline QString brokenText() { return QStringLiteral("\"[{broken\""); }
inline QString aMap() { return QStringLiteral("{\"A\":1}"); }

}  // namespace halvo::test::entries
