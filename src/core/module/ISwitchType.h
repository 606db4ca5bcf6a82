#pragma once
// Small code tables of outputs and inputs: input switch type, output power-on state and the
// legacy automatic control of an output.
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace halvo {

struct CodeName {
    int code;
    const char* name;
};

// One entry of a fixed code table; Self provides table() and typeName.
template <class Self>
struct CodeEntry {
    int code = 0;
    const char* name = Self::table().front().name;

    static std::optional<Self> fromInt(int64_t code) {
        for (const CodeName& e : Self::table())
            if (e.code == code) return Self{{e.code, e.name}};
        return std::nullopt;
    }
    bool operator==(const CodeEntry& o) const { return code == o.code; }
    QString toString() const { return QLatin1String(Self::typeName) + u'.' + QLatin1String(name); }
};

struct ISwitchType : CodeEntry<ISwitchType> {
    static constexpr const char* typeName = "ISwitchType";
    static const QList<CodeName>& table() {
        static const QList<CodeName> t{{0, "DETACHED"}, {1, "EDGE"}, {2, "MOMENTARY"}, {3, "TOGGLE"}};
        return t;
    }
};

struct RelayStartupState : CodeEntry<RelayStartupState> {
    static constexpr const char* typeName = "RelayStartupState";
    static const QList<CodeName>& table() {
        static const QList<CodeName> t{{0, "NoAction"}, {1, "OFF"}, {2, "ON"}, {3, "LST"}};
        return t;
    }
};

struct AutoCont_t : CodeEntry<AutoCont_t> {
    static constexpr const char* typeName = "AutoCont_t";
    static const QList<CodeName>& table() {
        static const QList<CodeName> t{{0, "OFF"}, {1, "WLM"}, {2, "TEMP"}, {3, "HUMID"}};
        return t;
    }
    // Compared by name and code.
    bool operator==(const AutoCont_t& o) const {
        return code == o.code && QLatin1String(name) == QLatin1String(o.name);
    }
};

}  // namespace halvo
