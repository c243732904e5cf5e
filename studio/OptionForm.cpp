/*
 * Turns a command-line parser's options into form fields and converts between the fields and
 * option values. The constructor asks the parser about each wanted option and gives its field
 * exactly one of a check box, a list or a line; the other methods find the field by name and act
 * on whichever it has. Empty text stands for the default throughout, so values() leaves such
 * fields out. Edits to the widgets are passed on as changed().
 */
#include "studio/OptionForm.h"

#include "studio/Utf8Strings.h"

#include <CLI/CLI.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <map>

OptionForm::OptionForm(CLI::App &app, const std::vector<OptionGroup> &groups, QWidget *parent)
    : QWidget(parent) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    for (const OptionGroup &group : groups) {
        auto *box = new QGroupBox(group.title, this);
        box->setObjectName(group.title);
        auto *rows = new QFormLayout(box);
        for (const OptionField &wanted : group.fields) {
            const CLI::Option *option = app.get_option_no_throw("--" + wanted.name);
            // An option the program does not define gets no field, so hasField() is false for it
            // and setValues() refuses it.
            if (option == nullptr) {
                continue;
            }
            Field field;
            field.name = wanted.name;
            const QString name = qtString(wanted.name);
            // As the program's help shows it: the value's form and limits too.
            const std::string form = option->get_type_name();
            // An option of type INT named "width" reads "--width INT: ..."; without a type name
            // the gap is left out.
            const QString tip =
                form.empty()
                    ? QStringLiteral("--%1: %2").arg(name, qtString(option->get_description()))
                    : QStringLiteral("--%1 %2: %3")
                          .arg(name, qtString(form), qtString(option->get_description()));
            QWidget *editor = nullptr;
            // An option that takes no value is a flag. This is tested before the choices, so a
            // flag becomes a check box even if words are listed for it.
            if (option->get_expected_max() == 0) {
                field.check = new QCheckBox(box);
                connect(field.check, &QCheckBox::toggled, this, &OptionForm::changed);
                editor = field.check;
            } else if (!wanted.choices.empty()) {
                field.choice = new QComboBox(box);
                // The first entry's data is empty while its label is not, so value() reads it as
                // "not given" whatever the label's translation.
                field.choice->addItem(tr("(default)"), QString());
                for (const std::string &word : wanted.choices) {
                    field.choice->addItem(qtString(word), qtString(word));
                }
                connect(field.choice, &QComboBox::currentIndexChanged, this, &OptionForm::changed);
                editor = field.choice;
            } else {
                field.line = new QLineEdit(box);
                field.many = option->get_expected_max() > 1;
                // The default is shown as a placeholder and not as text, so values() does not
                // report it as given by the user.
                const std::string fallback = option->get_default_str();
                field.line->setPlaceholderText(fallback.empty() ? tr("(default)")
                                                                : qtString(fallback));
                connect(field.line, &QLineEdit::textChanged, this, &OptionForm::changed);
                editor = field.line;
            }
            editor->setObjectName(name);
            editor->setAccessibleName(name);
            editor->setToolTip(tip);
            field.error = new QLabel(box);
            field.error->setObjectName(name + QStringLiteral(" error"));
            field.error->setAccessibleName(name + QStringLiteral(" error"));
            field.error->setWordWrap(true);
            field.error->setStyleSheet(QStringLiteral("color: #B00020"));
            field.error->hide();
            // The editor and its error share one cell, so the message appears under the field it
            // belongs to and takes no room while hidden.
            auto *cell = new QWidget(box);
            auto *cellColumn = new QVBoxLayout(cell);
            cellColumn->setContentsMargins(0, 0, 0, 0);
            cellColumn->addWidget(editor);
            cellColumn->addWidget(field.error);
            auto *label = new QLabel(name, box);
            label->setToolTip(tip);
            label->setBuddy(editor);
            rows->addRow(label, cell);
            fields.push_back(field);
        }
        column->addWidget(box);
    }
    column->addStretch();
}

// The pointer goes into the fields vector, which grows only in the constructor, so it stays valid
// for the form's life. Null means that the form has no such field, and callers must check for it.
const OptionForm::Field *OptionForm::find(const std::string &name) const {
    for (const Field &field : fields) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

bool OptionForm::hasField(const std::string &name) const {
    return find(name) != nullptr;
}

bool OptionForm::isFlag(const std::string &name) const {
    const Field *field = find(name);
    return field != nullptr && field->check != nullptr;
}

// A flag reads "true" or empty, never "false"; an unknown name also reads as empty.
QString OptionForm::value(const std::string &name) const {
    const Field *field = find(name);
    if (field == nullptr) {
        return {};
    }
    if (field->check != nullptr) {
        return field->check->isChecked() ? QStringLiteral("true") : QString();
    }
    if (field->choice != nullptr) {
        // The data is read and not the label, which for the default entry is a translated phrase.
        return field->choice->currentData().toString();
    }
    return field->line->text();
}

std::vector<OptionValue> OptionForm::values() const {
    std::vector<OptionValue> given;
    for (const Field &field : fields) {
        if (field.check != nullptr) {
            if (field.check->isChecked()) {
                given.push_back({field.name, {}, true});
            }
            continue;
        }
        const QString text = value(field.name);
        if (field.many) {
            // Each word becomes a value of its own, and extra spaces are skipped: "a  b" gives the
            // option twice, with a and with b.
            for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                given.push_back({field.name, utf8String(word), false});
            }
        } else if (!text.isEmpty()) {
            given.push_back({field.name, utf8String(text), false});
        }
    }
    return given;
}

// An empty text puts any kind of field back to its default. Changing a widget here emits its
// signal as a user's edit would.
void OptionForm::setValue(const std::string &name, const QString &text) {
    const Field *field = find(name);
    if (field == nullptr) {
        return;
    }
    if (field->check != nullptr) {
        // Any text except an empty one and "false" ticks the box.
        field->check->setChecked(!text.isEmpty() && text != QStringLiteral("false"));
    } else if (field->choice != nullptr) {
        int index = field->choice->findData(text);
        if (index < 0) {
            // A word the list lacks stays as given, for the program to judge.
            field->choice->addItem(text, text);
            // addItem() appends, so the new word is the last entry; it stays in the list for later
            // choices.
            index = field->choice->count() - 1;
        }
        field->choice->setCurrentIndex(index);
    } else {
        field->line->setText(text);
    }
}

bool OptionForm::setValues(const std::vector<OptionValue> &given, std::string *unknown) {
    // All names are checked before any field is touched, so a refusal leaves the form as it was.
    // It also lets the loop below use find() without a null check.
    for (const OptionValue &option : given) {
        if (!hasField(option.name)) {
            if (unknown != nullptr) {
                *unknown = option.name;
            }
            return false;
        }
    }
    const QSignalBlocker quiet(this);
    // Options missing from the given values must not keep what an earlier set left in them.
    for (const Field &field : fields) {
        setValue(field.name, QString());
    }
    // An option given many times stands in its one line, a word a value.
    std::map<std::string, QStringList> words;
    for (const OptionValue &option : given) {
        if (find(option.name)->many) {
            // Setting the line replaces its text, so setting each value in turn would keep only
            // the last. Gathered first, the values a and b become "a b", which values() splits
            // into two again.
            words[option.name].push_back(qtString(option.value));
        } else {
            // A flag's value is empty, which would untick the box, so "true" is passed in its
            // place.
            setValue(option.name, option.flag ? QStringLiteral("true") : qtString(option.value));
        }
    }
    for (const auto &[name, values] : words) {
        setValue(name, values.join(QLatin1Char(' ')));
    }
    Q_EMIT changed();
    return true;
}

void OptionForm::showError(const std::string &name, const QString &words) {
    const Field *field = find(name);
    if (field == nullptr) {
        return;
    }
    field->error->setText(words);
    // Empty words hide the label, so this also clears a single field's error.
    field->error->setVisible(!words.isEmpty());
}

void OptionForm::clearErrors() {
    for (const Field &field : fields) {
        field.error->clear();
        field.error->hide();
    }
}

QString OptionForm::errorOf(const std::string &name) const {
    const Field *field = find(name);
    return field == nullptr ? QString() : field->error->text();
}
