// tickwell-sign: makes the maker's release key pair and signs update files with it. The secret
// key never belongs in the repository; the public key is built into the program
// (TICKWELL_UPDATE_PUBLIC_KEY).
//
//     tickwell-sign keygen SECRET-FILE        writes the secret key, prints the public key in hex
//     tickwell-sign sign SECRET-FILE FILE...  writes FILE.sig (64 bytes) beside each FILE
#include <sodium.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

std::vector<unsigned char> readAll(const char* path, bool* ok)
{
    std::ifstream in(path, std::ios::binary);
    *ok = bool(in);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool writeAll(const std::string& path, const unsigned char* data, size_t size, mode_t mode)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    out.close();
    return out && ::chmod(path.c_str(), mode) == 0;
}

int usage()
{
    std::fprintf(stderr, "usage: tickwell-sign keygen SECRET-FILE | tickwell-sign sign SECRET-FILE FILE...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (sodium_init() < 0 || argc < 3)
        return usage();
    if (std::strcmp(argv[1], "keygen") == 0 && argc == 3) {
        unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
        crypto_sign_keypair(pk, sk);
        if (!writeAll(argv[2], sk, sizeof sk, 0600)) {
            std::fprintf(stderr, "tickwell-sign: cannot write %s\n", argv[2]);
            return 1;
        }
        sodium_memzero(sk, sizeof sk);
        char hex[2 * sizeof pk + 1];
        sodium_bin2hex(hex, sizeof hex, pk, sizeof pk);
        std::printf("%s\n", hex);
        return 0;
    }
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
            crypto_sign_detached(sig, nullptr, data.data(), data.size(), sk.data());
            if (!writeAll(std::string(argv[i]) + ".sig", sig, sizeof sig, 0644)) {
                std::fprintf(stderr, "tickwell-sign: cannot write %s.sig\n", argv[i]);
                return 1;
            }
        }
        sodium_memzero(sk.data(), sk.size());
        return 0;
    }
    return usage();
}
