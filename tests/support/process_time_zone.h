#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

// Sets the process's time zone (TZ) for as long as it lives and puts the one before back.
class TProcessTimeZone
{
public:
    explicit TProcessTimeZone(const char *Zone)
    {
        if (const char *tz = std::getenv("TZ")) {
            FSaved = tz;
            FHadZone = true;
        }
        setenv("TZ", Zone, 1);
        tzset();
    }
    ~TProcessTimeZone()
    {
        if (FHadZone)
            setenv("TZ", FSaved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TProcessTimeZone(const TProcessTimeZone &) = delete;
    TProcessTimeZone &operator=(const TProcessTimeZone &) = delete;

private:
    std::string FSaved;
    bool FHadZone = false;
};
