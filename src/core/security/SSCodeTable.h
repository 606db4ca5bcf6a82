#pragma once
// The security system's code tables are fixed: every code has one canonical constant with
// its wire number, its name and its label. A constant wraps a member of a small enum, so two
// constants of the same code always compare equal and no other value can be made from a
// peer's number except through fromValue.
#include "core/util/EnumText.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace halvo {

template <class M>
struct SSCodeRow {
    M member;
    const char* name;
    const char* label;       // English source text
    bool translated = true;  // false: the same English text in every language
};

// Self provides: static constexpr const char* typeName; static const QList<SSCodeRow<M>>& rows().
template <class Self, class M>
class SSCode {
public:
    constexpr SSCode(M m) : m_member(m) {}  // NOLINT: members convert implicitly

    M member() const { return m_member; }
    int value() const { return static_cast<int>(m_member); }
    const char* name() const { return row().name; }
    QString toString() const { return enumText(Self::typeName, name()); }

    // The constant with that code, or none for an absent or unlisted code.
    static std::optional<Self> fromValue(std::optional<int64_t> code) {
        if (!code) return std::nullopt;
        for (const auto& r : Self::rows())
            if (static_cast<int64_t>(r.member) == *code) return Self(r.member);
        return std::nullopt;
    }
    // A new list of all constants in table order.
    static QList<Self> values() {
        QList<Self> out;
        for (const auto& r : Self::rows()) out << Self(r.member);
        return out;
    }

    friend bool operator==(const SSCode& a, const SSCode& b) { return a.m_member == b.m_member; }

protected:
    const SSCodeRow<M>& row() const {
        for (const auto& r : Self::rows())
            if (r.member == m_member) return r;
        return Self::rows().front();  // unreachable: members come from the table
    }
    // The label in the application's active language.
    QString label() const {
        const auto& r = row();
        return r.translated ? QCoreApplication::translate(Self::typeName, r.label) : QString::fromUtf8(r.label);
    }

private:
    M m_member;
};

}  // namespace halvo
