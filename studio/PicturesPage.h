#pragma once

#include "studio/ProgramPage.h"

#include <QStringList>

#include <memory>

class DecodedPictures;
class QListWidget;

// quelmar-image in a window: pictures opened or dropped on it, each an
// array named after its file.
class PicturesPage : public ProgramPage {
    Q_OBJECT

public:
    explicit PicturesPage(StudioServices &services, QWidget *parent = nullptr);

    void addPictures(const QStringList &paths);
    QStringList pictureFiles() const { return files; }
    void setPictureFiles(const QStringList &paths);
    void setInputFiles(const std::vector<std::string> &files) override;

protected:
    std::vector<std::string> inputFiles() const override;
    LiveRunner::Work work(std::vector<std::string> arguments) const override;
    std::string_view filesSetting() const override;
    int readArguments(const std::vector<std::string> &arguments, Console &console) const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void showFiles();

    QStringList files;
    QListWidget *list = nullptr;
    // Decoded once, used by one run at a time.
    std::shared_ptr<DecodedPictures> decoded;
};
