#pragma once
// Fields bound to the members of a record, the way an editor works on a copy:
//
//   Form<ScheduleM> form(schedule);
//   form.bind(nameField, [](const ScheduleM& s) { return s.name.value_or(QString()); },
//             [](ScheduleM& s, const QString& v) { s.name = v; });
//   form.onChange([&] { save->setEnabled(form.isDirty() && form.isValid()); });
//   ...
//   if (form.validate()) co_await commands.collections().saveSchedule(module, form.value());
//
// A field type F works with Form when it is a WField with value()/setValue(V) and the
// edited() signal. Editing a field writes its member into the copy at once; isDirty()
// compares the copy with the record the form started from.
#include "ui/kit/form/WField.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

namespace halvo {

// Checks a set of fields together: validate() shows every field's problem and focuses the
// first field (in the order added) that has one.
class FormGroup {
public:
    void add(WField* field) { m_fields.append(field); }
    const QList<QPointer<WField>>& fields() const { return m_fields; }

    // True when every field is acceptable; else the first bad one has the focus.
    bool validate() {
        WField* first = nullptr;
        for (const QPointer<WField>& f : m_fields)
            if (f && !f->validate() && !first) first = f;
        if (first) first->focusTarget()->setFocus(Qt::OtherFocusReason);
        return !first;
    }
    // The same test without showing anything.
    bool isValid() const {
        for (const QPointer<WField>& f : m_fields)
            if (f && !f->problem().isEmpty()) return false;
        return true;
    }

private:
    QList<QPointer<WField>> m_fields;
};

template <class T>
class Form {
public:
    explicit Form(T record) : m_original(record), m_value(std::move(record)) {}
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    ~Form() {
        for (const QMetaObject::Connection& c : m_connections) QObject::disconnect(c);
    }

    // Shows the member's current value in field and writes every edit of it back.
    template <class F, class Get, class Set>
    void bind(F* field, Get get, Set set) {
        field->setValue(get(m_value));
        m_group.add(field);
        m_loaders.append([field = QPointer<F>(field), get](const T& record) {
            if (field) field->setValue(get(record));
        });
        m_connections.append(QObject::connect(field, &WField::edited, field, [this, field, set] {
            set(m_value, field->value());
            changed();
        }));
    }

    // Starts over from another record (e.g. the one the module now reports).
    void reset(T record) {
        m_original = record;
        m_value = std::move(record);
        for (const auto& load : m_loaders) load(m_value);
        changed();
    }

    const T& value() const { return m_value; }
    const T& original() const { return m_original; }
    // The copy differs from the record the form started from.
    bool isDirty() const { return !(m_value == m_original); }
    bool isValid() const { return m_group.isValid(); }
    // Shows every problem and focuses the first bad field; true when none.
    bool validate() { return m_group.validate(); }
    FormGroup& group() { return m_group; }

    // Called after every edit and reset (Save buttons follow isDirty() and isValid()).
    void onChange(std::function<void()> callback) { m_onChange = std::move(callback); }

private:
    void changed() {
        if (m_onChange) m_onChange();
    }

    T m_original;
    T m_value;
    FormGroup m_group;
    QList<std::function<void(const T&)>> m_loaders;
    QList<QMetaObject::Connection> m_connections;
    std::function<void()> m_onChange;
};

}  // namespace halvo
