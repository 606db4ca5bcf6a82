#pragma once
// A built module list, shared and read-only: screens hold it for the price of a pointer.
//
// Each view model sits in it behind its own shared pointer, so a list that differs from the
// one before in one module (a packet) shares every other view model with it: making it
// copies a pointer per module, not the modules, and a screen sees which modules are new by
// comparing those pointers. The module ids and their places are shared as well while they
// do not change.
#include "core/module/ModuleVM.h"

#include <QHash>
#include <QString>
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

namespace halvo {

class ModuleVMs {
public:
    using Entry = std::shared_ptr<const ModuleVM>;

    ModuleVMs() = default;
    explicit ModuleVMs(std::vector<Entry> entries) : m_entries(std::move(entries)) { index(); }
    explicit ModuleVMs(std::vector<ModuleVM> list) {
        m_entries.reserve(list.size());
        for (ModuleVM& vm : list) m_entries.push_back(std::make_shared<const ModuleVM>(std::move(vm)));
        index();
    }

    // Iterates the view models themselves.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = ModuleVM;
        using difference_type = std::ptrdiff_t;
        using pointer = const ModuleVM*;
        using reference = const ModuleVM&;
        const_iterator() = default;
        explicit const_iterator(std::vector<Entry>::const_iterator it) : m_it(it) {}
        reference operator*() const { return **m_it; }
        pointer operator->() const { return m_it->get(); }
        reference operator[](difference_type n) const { return *m_it[n]; }
        const_iterator& operator++() {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(m_it++); }
        const_iterator& operator--() {
            --m_it;
            return *this;
        }
        const_iterator operator--(int) { return const_iterator(m_it--); }
        const_iterator& operator+=(difference_type n) {
            m_it += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            m_it -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator a, difference_type n) { return a += n; }
        friend const_iterator operator+(difference_type n, const_iterator a) { return a += n; }
        friend const_iterator operator-(const_iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.m_it - b.m_it; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_it == b.m_it; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.m_it <=> b.m_it; }

    private:
        std::vector<Entry>::const_iterator m_it;
    };
    using iterator = const_iterator;
    using value_type = ModuleVM;
    using size_type = std::size_t;

    const_iterator begin() const { return const_iterator(m_entries.begin()); }
    const_iterator end() const { return const_iterator(m_entries.end()); }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const ModuleVM& operator[](std::size_t i) const { return *m_entries[i]; }
    const ModuleVM& at(std::size_t i) const { return *m_entries.at(i); }
    const ModuleVM& front() const { return *m_entries.front(); }
    const ModuleVM& back() const { return *m_entries.back(); }

    const std::vector<Entry>& entries() const { return m_entries; }
    // The place of the first view model of a module id, or -1.
    qsizetype indexOf(const QString& mid) const { return m_index ? m_index->value(mid, -1) : -1; }
    const ModuleVM* find(const QString& mid) const {
        const qsizetype i = indexOf(mid);
        return i < 0 ? nullptr : m_entries[std::size_t(i)].get();
    }
    Entry entryOf(const QString& mid) const {
        const qsizetype i = indexOf(mid);
        return i < 0 ? nullptr : m_entries[std::size_t(i)];
    }
    // Some module id sits in more than one place.
    bool hasRepeatedIds() const { return m_index && m_index->size() != qsizetype(m_entries.size()); }
    // Both lists hold the same module ids in the same places.
    bool sameIdsAs(const ModuleVMs& other) const { return m_index && m_index == other.m_index; }
    // This list with the view models at the given places replaced (the module ids stay
    // where they are, so the new list shares the look-up of module ids with this one).
    std::shared_ptr<const ModuleVMs> withReplaced(const std::vector<std::pair<std::size_t, Entry>>& changes) const {
        auto out = std::make_shared<ModuleVMs>();
        out->m_entries = m_entries;
        for (const auto& [at, entry] : changes) out->m_entries[at] = entry;
        out->m_index = m_index;
        return out;
    }

private:
    void index() {
        auto idx = std::make_shared<QHash<QString, qsizetype>>();
        idx->reserve(qsizetype(m_entries.size()));
        for (qsizetype i = 0; i < qsizetype(m_entries.size()); ++i) {
            const QString& mid = m_entries[std::size_t(i)]->mid;
            if (!idx->contains(mid)) idx->insert(mid, i);
        }
        m_index = std::move(idx);
    }

    std::vector<Entry> m_entries;
    std::shared_ptr<const QHash<QString, qsizetype>> m_index;
};

// The shared list handle. It converts from a shared std::vector<ModuleVM> (each view model
// copied once into its own entry), which keeps lists made by hand (fakes, tests) short.
class ModuleVMList {
public:
    ModuleVMList() = default;
    ModuleVMList(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    ModuleVMList(std::shared_ptr<const ModuleVMs> list) : m_list(std::move(list)) {}  // NOLINT
    template <class V>
        requires std::is_same_v<std::remove_const_t<V>, std::vector<ModuleVM>>
    ModuleVMList(const std::shared_ptr<V>& list)  // NOLINT(google-explicit-constructor)
        : m_list(list ? std::make_shared<const ModuleVMs>(std::vector<ModuleVM>(*list)) : nullptr) {}

    const ModuleVMs* get() const { return m_list.get(); }
    const ModuleVMs* operator->() const { return m_list.get(); }
    const ModuleVMs& operator*() const { return *m_list; }
    explicit operator bool() const { return bool(m_list); }
    friend bool operator==(const ModuleVMList& a, const ModuleVMList& b) { return a.m_list == b.m_list; }
    friend bool operator==(const ModuleVMList& a, std::nullptr_t) { return !a.m_list; }

private:
    std::shared_ptr<const ModuleVMs> m_list;
};

inline ModuleVMList makeModuleVMList(std::vector<ModuleVM> list) {
    return std::make_shared<const ModuleVMs>(std::move(list));
}

}  // namespace halvo
