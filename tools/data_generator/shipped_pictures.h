// The pictures that ship in the program folder, drawn here rather than copied: the country
// menu pictures, the map and photo of the country series, and the sample coin and note faces
// that stand in for the pictures of every type. Drawing text needs a QGuiApplication.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

struct ShippedPicture {
    QString fileName; // in the program folder
    QImage image;
};

// The 16 by 16 menu picture of a country; magenta is transparent in the menus. A null image
// for a name that has no drawing.
QImage countryGlyph(const QString &name);
QStringList countryGlyphNames();

// "Map.jpg", "Photo.jpg", and the obverse and reverse of the sample coin and the sample note.
std::vector<ShippedPicture> samplePictures();
