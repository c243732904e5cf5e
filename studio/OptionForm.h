#pragma once

#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace CLI {
class App;
} // namespace CLI

// One option a form shows, by its long name, and the words it takes where
// they are few.
struct OptionField {
    std::string name;
    std::vector<std::string> choices = {};
};

// A box of the form: options that belong together, as the manual tells them.
struct OptionGroup {
    QString title;
    std::vector<OptionField> fields;
};

// An option's value as the command line gives it; a flag's is empty.
struct OptionValue {
    std::string name;
    std::string value;
    bool flag = false;

    bool operator==(const OptionValue &) const = default;
};

// A console program's options as fields: each named and described as the
// program describes it (its help's words in the tooltip), a check box for a
// flag, a list for a choice of words, a line for any other value; empty
// means the program's default. A field's error stands beside it.
class OptionForm : public QWidget {
    Q_OBJECT

public:
    OptionForm(CLI::App &app, const std::vector<OptionGroup> &groups, QWidget *parent = nullptr);

    // Every field that is not at its default, in the form's order.
    std::vector<OptionValue> values() const;
    // Sets the fields to the values, the rest to their defaults; false with
    // the first value no field takes.
    bool setValues(const std::vector<OptionValue> &values, std::string *unknown = nullptr);
    void setValue(const std::string &name, const QString &value);
    QString value(const std::string &name) const;
    bool hasField(const std::string &name) const;
    bool isFlag(const std::string &name) const;

    // The program's words for a wrong value, beside the option's field;
    // empty clears every field's.
    void showError(const std::string &name, const QString &words);
    void clearErrors();
    QString errorOf(const std::string &name) const;

Q_SIGNALS:
    void changed();

private:
    struct Field {
        std::string name;
        QCheckBox *check = nullptr;
        QComboBox *choice = nullptr;
        QLineEdit *line = nullptr;
        QLabel *error = nullptr;
        // An option given once a value (--include): the line's words, each
        // its own.
        bool many = false;
    };
    std::vector<Field> fields;

    const Field *find(const std::string &name) const;
};
