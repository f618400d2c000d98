#pragma once

#include <curl/curl.h>

// libcurl, loaded at the FTP client's first use instead of bound at the program's start: it
// brings a score of libraries (TLS, SSH, LDAP, SASL, HTTP/2 and more) that nothing else of the
// program needs, and nothing in this edition calls the FTP client.
struct TCurlLibrary
{
    CURLcode (*GlobalInit)(long Flags);
    void (*GlobalCleanup)();
    CURL *(*EasyInit)();
    void (*EasyCleanup)(CURL *Handle);
    CURLcode (*EasyPerform)(CURL *Handle);
    CURLcode (*EasySetopt)(CURL *Handle, CURLoption Option, ...);
    CURLcode (*EasyGetinfo)(CURL *Handle, CURLINFO Info, ...);
    curl_slist *(*SlistAppend)(curl_slist *List, const char *Text);
    void (*SlistFreeAll)(curl_slist *List);
};

// The library, loaded at the first call and kept; EInOutError when it cannot be loaded (tried
// again at the next call).
const TCurlLibrary &Curl();
