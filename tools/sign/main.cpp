// tickwell-sign: makes the maker's release key pair and signs update files with it. The secret
// key never belongs in the repository; the public key is built into the program
// (TICKWELL_UPDATE_PUBLIC_KEY).
//
//     tickwell-sign keygen SECRET-FILE        writes the secret key, prints the public key in hex
//     tickwell-sign sign SECRET-FILE FILE...  writes FILE.sig (64 bytes) beside each FILE
//     tickwell-sign release SECRET-FILE VERSION MANIFEST FILE...
//                                             writes the release manifest (the version, and each
//                                             FILE's name, size and SHA-256) and MANIFEST.sig; the
//                                             web update installs only files it names
#include <sodium.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// Reads the whole file as bytes. *ok reports only whether the file could be opened, so an empty
// file gives an empty vector with *ok true, which the key-size checks then reject.
std::vector<unsigned char> readAll(const char* path, bool* ok)
{
    std::ifstream in(path, std::ios::binary);
    *ok = bool(in);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any existing file, then sets its mode with chmod, because the mode given at creation
// would not change the rights of a file that already existed.
bool writeAll(const std::string& path, const unsigned char* data, size_t size, mode_t mode)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    out.close();
    // The stream state after close covers a failed write and a failed close alike; chmod runs only
    // when both succeeded.
    return out && ::chmod(path.c_str(), mode) == 0;
}

int usage()
{
    std::fprintf(stderr, "usage: tickwell-sign keygen SECRET-FILE | tickwell-sign sign SECRET-FILE FILE... | "
                         "tickwell-sign release SECRET-FILE VERSION MANIFEST FILE...\n");
    // Exit code 2 marks wrong arguments, apart from 1 for a failed read or write.
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Every command needs a command word and a secret-key path, so fewer than three arguments is a
    // usage error.
    if (sodium_init() < 0 || argc < 3)
        return usage();
    if (std::strcmp(argv[1], "keygen") == 0 && argc == 3) {
        unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
        crypto_sign_keypair(pk, sk);
        // The secret key is written owner-only (0600); on failure nothing is printed, so no public
        // key is shown for a key that was not saved.
        if (!writeAll(argv[2], sk, sizeof sk, 0600)) {
            std::fprintf(stderr, "tickwell-sign: cannot write %s\n", argv[2]);
            return 1;
        }
        sodium_memzero(sk, sizeof sk);
        char hex[2 * sizeof pk + 1];
        // The buffer holds two hex characters per key byte plus the terminating NUL that
        // sodium_bin2hex writes.
        sodium_bin2hex(hex, sizeof hex, pk, sizeof pk);
        std::printf("%s\n", hex);
        return 0;
    }
    // argc of at least six requires at least one FILE after SECRET-FILE, VERSION and MANIFEST.
    if (std::strcmp(argv[1], "release") == 0 && argc >= 6) {
        bool ok = false;
        std::vector<unsigned char> sk = readAll(argv[2], &ok);
        if (!ok || sk.size() != crypto_sign_SECRETKEYBYTES) {
            std::fprintf(stderr, "tickwell-sign: %s is no secret key\n", argv[2]);
            return 1;
        }
        const std::string version = argv[3];
        int dots = 0;
        for (const char c : version)
            dots += c == '.';
        // Only digits and dots, with at least two dots: "1.2.3" passes, "1.2" fails with one dot
        // and "v1.2.3" fails on the letter.
        if (dots < 2 || version.find_first_not_of("0123456789.") != std::string::npos) {
            std::fprintf(stderr, "tickwell-sign: %s is no version such as 1.2.3\n", argv[3]);
            return 1;
        }
        std::string manifest = "Tickwell release " + version + "\n";
        for (int i = 5; i < argc; ++i) {
            const std::vector<unsigned char> data = readAll(argv[i], &ok);
            if (!ok) {
                std::fprintf(stderr, "tickwell-sign: cannot read %s\n", argv[i]);
                return 1;
            }
            unsigned char digest[crypto_hash_sha256_BYTES];
            crypto_hash_sha256(digest, data.data(), data.size());
            char hex[2 * sizeof digest + 1];
            sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
            std::string name = argv[i];
            // Only the base name goes into the manifest: "build/Tickwell.exe" becomes
            // "Tickwell.exe".
            if (const size_t slash = name.find_last_of('/'); slash != std::string::npos)
                name = name.substr(slash + 1);
            // Each line is name, byte count and the 64 hex digits of the SHA-256, e.g.
            // "Tickwell.exe 1024 " followed by the digest.
            manifest += name + " " + std::to_string(data.size()) + " " + hex + "\n";
        }
        unsigned char sig[crypto_sign_BYTES];
        // The detached signature covers exactly the bytes of manifest, so the file written below
        // must be this same string, unchanged.
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(manifest.data()), manifest.size(), sk.data());
        // The key is wiped as soon as it has signed, before any file is written.
        sodium_memzero(sk.data(), sk.size());
        // The manifest is written before its .sig, and one message naming MANIFEST covers a
        // failure of either.
        if (!writeAll(argv[4], reinterpret_cast<const unsigned char*>(manifest.data()), manifest.size(), 0644)
            || !writeAll(std::string(argv[4]) + ".sig", sig, sizeof sig, 0644)) {
            std::fprintf(stderr, "tickwell-sign: cannot write %s\n", argv[4]);
            return 1;
        }
        return 0;
    }
    // argc of at least four requires at least one FILE to sign.
    if (std::strcmp(argv[1], "sign") == 0 && argc >= 4) {
        bool ok = false;
        std::vector<unsigned char> sk = readAll(argv[2], &ok);
        if (!ok || sk.size() != crypto_sign_SECRETKEYBYTES) {
            std::fprintf(stderr, "tickwell-sign: %s is no secret key\n", argv[2]);
            return 1;
        }
        for (int i = 3; i < argc; ++i) {
            const std::vector<unsigned char> data = readAll(argv[i], &ok);
            if (!ok) {
                std::fprintf(stderr, "tickwell-sign: cannot read %s\n", argv[i]);
                return 1;
            }
            unsigned char sig[crypto_sign_BYTES];
            // Each signature covers the whole content of its file and is written as FILE.sig,
            // replacing an earlier one.
            crypto_sign_detached(sig, nullptr, data.data(), data.size(), sk.data());
            if (!writeAll(std::string(argv[i]) + ".sig", sig, sizeof sig, 0644)) {
                std::fprintf(stderr, "tickwell-sign: cannot write %s.sig\n", argv[i]);
                return 1;
            }
        }
        // The key is wiped once every file has been signed.
        sodium_memzero(sk.data(), sk.size());
        return 0;
    }
    return usage();
}
