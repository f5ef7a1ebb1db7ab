#pragma once
// The save dialog of images: string 5002's default extension, name pattern
// and filter (bitmap, TIFF, PCX, PNG). Choosing another type changes the
// extension of the name typed so far; overwriting asks first.

#include <QFileDialog>

class CImageSaveDialog : public QFileDialog {
    Q_OBJECT
public:
    // Starts with `proposal` (a name, with or without directory); an empty
    // one gives the default name pattern.
    CImageSaveDialog(QWidget* parent, const QString& proposal);

    QString FilePath() const;
};
