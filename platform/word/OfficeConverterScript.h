#pragma once
// The conversion service's helper program (platform/word/office_converter.py), built into the library
// at configure time, so that every program and test finds it without a file to install.
namespace platform::word {
extern const char* const kOfficeConverterScript;
}
