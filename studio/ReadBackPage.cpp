/*
 * Reads bytes back through a program's --decode, with an input editor that the page refers to but
 * does not create. The form's values and the input's path become command words, either for
 * decoding or for ranking likely layouts. Layouts also travel the other way: one can be set on
 * this page's form, or copied from it to another page's, with the form's signals held back so that
 * a single refresh follows. Derived pages supply the names of the size and layout fields.
 */
#include "studio/ReadBackPage.h"

#include "console/Messages.h"
#include "studio/BytesInput.h"
#include "studio/CommandWords.h"
#include "studio/Utf8Strings.h"

#include <QPushButton>
#include <QVBoxLayout>

// The input is kept by reference, so it must outlive the page's use of it. It is not placed in the
// layout until showSource is called.
ReadBackPage::ReadBackPage(std::string program, const std::function<void(CLI::App &)> &describe,
                           const std::vector<OptionGroup> &groups, BytesInput &source,
                           StudioServices &services, QWidget *parent)
    : ProgramPage(std::move(program), describe, groups, services, parent), input(source) {}

void ReadBackPage::showSource() {
    // A widget sits in one layout at a time, so Qt takes the input out of the page that held it
    // before. The stretch of 1 lets it grow with the column.
    inputsLayout()->insertWidget(0, &input, 1);
}

void ReadBackPage::setInputFiles(const std::vector<std::string> &files) {
    if (files.empty()) {
        input.clear();
        return;
    }
    // One file is read at a time: names after the first are ignored.
    input.open(qtString(files.front()));
}

std::vector<std::string> ReadBackPage::inputFiles() const {
    return {input.path()};
}

std::vector<std::string> ReadBackPage::decodeWords(bool decodeTakesFile) const {
    const std::string file = input.path();
    std::vector<OptionValue> options = form()->values();
    if (decodeTakesFile) {
        // Here the file is the value of --decode itself, so no input files are passed on. Placed
        // first, it comes right after the program's name.
        options.insert(options.begin(), OptionValue{"decode", file, false});
        return commandWords(program(), options, {});
    }
    std::vector<std::string> words = commandWords(program(), options, {file});
    // quelmar-image --decode FILE ..., as the manual writes it, unless the
    // file's name would read as an option there.
    if (!file.starts_with('-')) {
        words.pop_back();
        words.insert(words.begin() + 1, file);
    }
    // Both inserts go in at position 1, so the later one ends up in front: PROGRAM OPTIONS a.bin
    // becomes PROGRAM a.bin OPTIONS, then PROGRAM --decode a.bin OPTIONS. A file such as -a.bin
    // stays where commandWords put it.
    words.insert(words.begin() + 1, "--decode");
    return words;
}

void ReadBackPage::showPlace(const JobMessage &message) {
    if (message.file == input.path() && message.diagnostic.line > 0) {
        input.select(message.diagnostic.line, message.diagnostic.column);
    }
}

QString ReadBackPage::settingsGroup() const {
    // Keeps these settings apart from those of a page that uses the plain program name as its
    // group.
    return QStringLiteral("bytes/") + qtString(program());
}

void ReadBackPage::applyLayout(const Layout &layout, int width, int height) {
    {
        // Without this, each setValue below could start a run on a half-set layout. The inner
        // block ends before refresh, so the form's signals are back on by then.
        const QSignalBlocker quiet(form());
        // The layout is the one given here, not a display's.
        form()->setValue("display", QString());
        form()->setValue("scan", qtString(std::string(scanName(layout.scan))));
        form()->setValue("bit-order", layout.bitOrder == BitOrder::msbFirst
                                          ? QStringLiteral("msb")
                                          : QStringLiteral("lsb"));
        form()->setValue("invert", layout.invert ? QStringLiteral("true") : QString());
        // A width of 16 and a height of 32 give "16x32", set on whichever field the derived page
        // names.
        form()->setValue(sizeField(), QStringLiteral("%1x%2").arg(width).arg(height));
    }
    refresh();
}

void ReadBackPage::takeLayoutTo(ProgramPage &page) const {
    {
        const QSignalBlocker quiet(page.form());
        for (const std::string &field : layoutFields()) {
            // Copied even when empty, so a field left out here is also cleared on the other page;
            // the size below is treated differently.
            page.form()->setValue(field, form()->value(field));
        }
        // A size left out here keeps the page's own: its font's size.
        if (const QString size = form()->value("size"); !size.isEmpty()) {
            page.form()->setValue("size", size);
        }
    }
    page.refresh();
}

std::vector<std::string> ReadBackPage::guessWords(const std::vector<std::string> &fields) const {
    std::vector<OptionValue> options{{"guess-layout", input.path(), false}};
    for (const std::string &field : fields) {
        // An empty field is left out of the command altogether, not passed as an empty value.
        if (const QString value = form()->value(field); !value.isEmpty()) {
            const QByteArray bytes = value.toUtf8();
            options.push_back(
                {field, std::string(bytes.constData(), std::size_t(bytes.size())), false});
        }
    }
    return commandWords(program(), options, {});
}

// Replaces the readings and the sheet but appends to the lines and messages, so it expects a fresh
// RankedLayouts. Being static, it needs no page and can serve work that holds copies only.
void ReadBackPage::takeGuess(RankedLayouts &ranked, std::string_view program,
                             const std::vector<LayoutReading> &readings, const std::string &lines,
                             const std::string &sheet, const std::vector<JobMessage> &messages,
                             const std::string &usage) {
    ranked.readings = readings;
    for (const QString &line : qtString(lines).split(u'\n', Qt::SkipEmptyParts)) {
        ranked.lines.push_back(line.trimmed());
    }
    // fromRawData does not copy, which is enough because the picture is decoded before the call
    // returns. Bytes that are not a PNG, or none, leave a null image.
    ranked.sheet =
        QImage::fromData(QByteArray::fromRawData(sheet.data(), qsizetype(sheet.size())), "PNG");
    for (const JobMessage &message : messages) {
        ranked.messages.push_back(qtString(messages::located(program, message)).trimmed());
    }
    if (!usage.empty()) {
        // Only the first line is shown: "bad size\nmore" gives "bad size". With no line break,
        // find returns npos and substr keeps the whole text.
        ranked.messages.push_back(qtString(usage.substr(0, usage.find('\n'))));
    }
}

// Calls the virtual layoutFields, so it can be used from a derived page's constructor but not from
// this class's own.
void ReadBackPage::addTakeButton(const QString &text, const QString &name) {
    auto *take = new QPushButton(text, this);
    take->setObjectName(name);
    take->setAccessibleName(name);
    QStringList fields;
    for (const std::string &field : layoutFields()) {
        fields.push_back(QStringLiteral("--") + qtString(field));
    }
    take->setToolTip(tr("Sets %1 and --size, where given, as they are here")
                         .arg(fields.join(QStringLiteral(", "))));
    inputsLayout()->addWidget(take);
    // The click is only passed on as a signal; copying the fields is left to whoever receives it
    // and calls takeLayoutTo.
    connect(take, &QPushButton::clicked, this, &ReadBackPage::takeAsked);
}
