#pragma once
// Facts about the machine the programs run on: where the program and its
// data live, and the units the window layouts were drawn in.

#include <QString>

namespace platform {

// Folder of the running executable, without a trailing separator.
QString ProgramFolder();
// Makes ProgramFolder give `folder` (as an installation elsewhere would);
// an empty one goes back to the executable's.
void SetProgramFolder(const QString& folder);

// The user's timetable folder: home folder + "/课表文件/" (with the
// trailing separator). There are no drive letters here.
QString DefaultDataFolder();

// Creates the folder (and its parents) when missing; false when it could not
// be made. Never throws.
bool EnsureFolder(const QString& path);

// A file that lives beside the program (userset.xml, logo.jpg, templates):
// the copy in the writable fallback folder wins when it exists, else the one
// in the program folder.
QString BesideProgramReadPath(const QString& name);

// Where such a file is written: the program folder when it is writable, else
// the user's application-data folder (created when missing).
QString BesideProgramWritePath(const QString& name);

// Window coordinates were laid out in twips, 15 to a pixel.
constexpr int kTwipsPerPixel = 15;
constexpr int TwipsToPixels(int twips) { return twips / kTwipsPerPixel; }
constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// Colours were stored as 0x00BBGGRR; gives 0xAARRGGBB with full alpha.
constexpr unsigned int BgrToArgb(unsigned int bgr) {
  return 0xFF000000u | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

}  // namespace platform
