// The DOS environment of this program and its parameters.  A program gets a
// copy of its parent's environment in one Unix variable, VENTRIX_DOSENV, so
// the DOS PATH never touches the host's PATH; what it sets stays its own
// and goes to the programs it starts.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "kernel.h"

static std::vector<std::string> Env;
static bool EnvLoaded;


// Entries end with a line feed; '%', line feeds and other control bytes in
// them are written as %XX, so any DOS text survives the trip.
std::string dosencodeenv(const std::vector<std::string> &env)
{
    std::string out;
    char hex[4];
    for (auto &e : env) {
        for (unsigned char c : e) {
            if (c < 0x20 || c == '%' || c == 0x7F) {
                std::snprintf(hex, sizeof hex, "%%%02X", c);
                out += hex;
            } else {
                out += static_cast<char>(c);
            }
        }
        out += '\n';
    }
    return out;
}

std::vector<std::string> dosdecodeenv(const std::string &text)
{
    std::vector<std::string> env;
    std::string cur;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == '\n') {
            if (cur.find('=') != std::string::npos && cur[0] != '=') env.push_back(cur);
            cur.clear();
        } else if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            cur += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            cur += c;
        }
    }
    if (cur.find('=') != std::string::npos && cur[0] != '=') env.push_back(cur);
    return env;
}

std::vector<std::string> dosdefaultenv()
{
    return {"COMSPEC=Z:\\COMMAND.COM", "PATH=Z:\\", "PROMPT=$P$G"};
}

static void loadenv()
{
    if (EnvLoaded) return;
    EnvLoaded = true;
    const char *text = std::getenv(DOSENV_VAR);
    Env = text ? dosdecodeenv(text) : dosdefaultenv();
}

static int findvar(const std::string &name)
{
    std::string key = upcase(name) + "=";
    for (size_t i = 0; i < Env.size(); i++)
        if (upcase(Env[i].substr(0, key.size())) == key) return static_cast<int>(i);
    return -1;
}

std::string dosgetenv(const char *name)
{
    loadenv();
    int i = findvar(name);
    if (i < 0) return "";
    return Env[static_cast<size_t>(i)].substr(Env[static_cast<size_t>(i)].find('=') + 1);
}

// As SET does: the name in upper case, a changed variable moves to the end.
void dossetenv(const char *name, const char *value)
{
    loadenv();
    std::string n = upcase(name);
    if (n.empty() || n.find('=') != std::string::npos) return;
    int i = findvar(n);
    if (i >= 0) Env.erase(Env.begin() + i);
    if (value && *value) Env.push_back(n + "=" + value);
}

std::vector<std::string> dosenvironment()
{
    loadenv();
    return Env;
}

// ---- this program's path and parameters ----

static std::vector<std::string> cmdline()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    std::string arg;
    while (std::getline(in, arg, '\0')) args.push_back(arg);
    return args;
}

std::string dosprogrampath()
{
    const char *p = std::getenv(PROGRAM_VAR);
    if (p && *p) return p;
    // Started from a Linux shell or by the machine: the path it was started
    // by, or the binary's, when it lies on a drive; else a name on C: so a
    // home directory can still be derived.
    std::vector<std::string> args = cmdline();
    std::string dos;
    if (!args.empty() && args[0].find('/') != std::string::npos && dosfromhost(args[0].c_str(), dos) == DOSE_OK)
        return dos;
    char exe[DOSK_HOSTMAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "C:\\PROGRAM.EXE";
    exe[n] = 0;
    if (dosfromhost(exe, dos) == DOSE_OK) return dos;
    std::string base = std::strrchr(exe, '/') ? std::strrchr(exe, '/') + 1 : exe;
    std::string name;
    for (char c : base) {
        if (name.size() == 8) break;
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return "C:\\" + (name.empty() ? std::string("PROGRAM") : name) + ".EXE";
}

std::string doscommandtail()
{
    const char *t = std::getenv(TAIL_VAR);
    if (t) return t;
    std::vector<std::string> args = cmdline();
    std::string tail;
    for (size_t i = 1; i < args.size(); i++) tail += (i > 1 ? " " : "") + args[i];
    return tail;
}

std::vector<std::string> dossplittail(const std::string &cmdtail)
{
    std::vector<std::string> params;
    std::string cur;
    for (char c : cmdtail) {
        if (c == ' ' || c == '\t') {
            if (!cur.empty()) params.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) params.push_back(cur);
    return params;
}

int dosparamcount() { return static_cast<int>(dossplittail(doscommandtail()).size()); }

std::string dosparamstr(int i)
{
    if (i == 0) return dosprogrampath();
    std::vector<std::string> params = dossplittail(doscommandtail());
    if (i < 0 || i > static_cast<int>(params.size())) return "";
    return params[static_cast<size_t>(i - 1)];
}
