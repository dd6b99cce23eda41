#pragma once

#include <clocale>
#include <cstdio>
#include <locale>
#include <string>

// Switches the process to a locale whose decimal separator is a comma for the
// lifetime of the object; ok() is false when no such locale is installed.
class CommaLocale
{
public:
    CommaLocale()
    {
        const char* current = std::setlocale (LC_ALL, nullptr);
        saved = current != nullptr ? current : "C";

        for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE" })
        {
            if (std::setlocale (LC_ALL, name) == nullptr)
                continue;

            char text[16];
            std::snprintf (text, sizeof (text), "%.1f", 1.5);
            if (std::string (text) == "1,5")
            {
                active = true;
                try { std::locale::global (std::locale (name)); } catch (...) {}
                return;
            }
        }
        std::setlocale (LC_ALL, saved.c_str());
    }

    ~CommaLocale()
    {
        if (active)
        {
            std::setlocale (LC_ALL, saved.c_str());
            std::locale::global (std::locale::classic());
        }
    }

    CommaLocale (const CommaLocale&) = delete;
    CommaLocale& operator= (const CommaLocale&) = delete;

    bool ok() const { return active; }

private:
    std::string saved;
    bool active = false;
};
