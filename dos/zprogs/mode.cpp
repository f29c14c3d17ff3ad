// MODE: the ports and the keyboard of this machine.  A port is what the
// configuration maps it to (a spool file or a host command); MODE shows
// that, reroutes a printer port to a serial one, sends a printer its width
// and line spacing, keeps a serial port's line settings and sets the
// keyboard's repeat rate.
#include <cctype>
#include <cstdlib>

#include "dos.h"
#include "doscommon.h"
#include "zprogs.h"

// Splits the command tail into a device name, KEY=value pairs and positional values, then hands
// them to the routine for a printer port, a serial port or the console. Ports travel through the
// code as one number, 0 to 2 for LPT1 to LPT3 and 3 to 6 for COM1 to COM4, and 3 is taken off for
// calls that want a serial index. Reroutings, line settings and keyboard rates are read and stored
// through the dos... calls.
const char ModeHelp[] =
    "Configures system devices.\n"
    "\n"
    "Printer port:        MODE LPTn[:] [COLS=c] [LINES=l]  or  MODE LPTn[:] [c][,l]\n"
    "Serial port:         MODE COMm[:] [BAUD=b] [PARITY=p] [DATA=d] [STOP=s]\n"
    "                     or MODE COMm[:] b[,p[,d[,s]]]\n"
    "Device status:       MODE [device] [/STATUS]\n"
    "Redirect printing:   MODE LPTn[:]=COMm[:]   (MODE LPTn[:] alone ends it)\n"
    "Typematic rate:      MODE CON[:] [RATE=r DELAY=d]\n"
    "\n"
    "  c   characters a line: 80 or 132       l   lines an inch: 6 or 8\n"
    "  b   baud: 110 150 300 600 1200 2400 4800 9600 19200\n"
    "  p   parity: N E O M S                  d   data bits: 5 to 8\n"
    "  s   stop bits: 1 or 2\n"
    "  r   repeat rate, 1 (2 a second) to 32 (30 a second)\n"
    "  d   delay before repeating, 1 to 4 quarter seconds\n";

static std::string upper(std::string s)
{
    for (char &c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

static std::string strip(std::string s)
{
    if (!s.empty() && s.back() == ':') s.pop_back();
    return s;
}

// "LPT1" -> 0, "COM2" -> 4, "PRN" -> 0, "AUX" -> 3; -1 otherwise.
static int portnumber(const std::string &name)
{
    // Takes off at most one colon after uppercasing, so lpt1: and LPT1 both give 0. The length
    // test of 4 keeps out names such as COM10, and the digit tests keep results within 0 to 6.
    std::string n = strip(upper(name));
    if (n == "PRN") return 0;
    if (n == "AUX") return 3;
    if (n.size() == 4 && n.compare(0, 3, "LPT") == 0 && n[3] >= '1' && n[3] <= '3') return n[3] - '1';
    if (n.size() == 4 && n.compare(0, 3, "COM") == 0 && n[3] >= '1' && n[3] <= '4') return 3 + n[3] - '1';
    return -1;
}

static std::string portname(int port)
{
    return port < 3 ? "LPT" + std::to_string(port + 1) : "COM" + std::to_string(port - 2);
}

static void showport(int port)
{
    sayline("");
    sayline("Status for device " + portname(port) + ":");
    sayline(std::string(19 + portname(port).size() + 1, '-'));
    // A rerouted printer port shows only the serial port it goes to, and the method returns before
    // its own target is read. doslptredirect counts serial ports from 0 and is negative without a
    // rerouting.
    if (port < 3 && doslptredirect(port) >= 0) {
        sayline(portname(port) + ": rerouted to COM" + std::to_string(doslptredirect(port) + 1) + ":");
        return;
    }
    std::string target = dosporttarget(port);
    sayline(target.empty() ? "Not mapped: the configuration gives this port nothing" : "Output goes to " + target);
    if (port >= 3) {
        ComParams c = dosgetcomparams(port - 3);
        sayline("Line: " + std::to_string(c.Baud) + " baud, parity " + std::string(1, c.Parity) + ", " +
                std::to_string(c.Data) + " data bits, " + std::to_string(c.Stop) + " stop bit" + (c.Stop > 1 ? "s" : ""));
    }
}

static void showcon()
{
    int rate, delay;
    dosgettypematic(rate, delay);
    sayline("");
    sayline("Status for device CON:");
    sayline("----------------------");
    sayline("Columns=80");
    sayline("Lines=25");
    sayline("Keyboard rate=" + std::to_string(rate) + " delay=" + std::to_string(delay));
    sayline("Code page 437");
}

// The KEY=value words and the bare values of a device's settings.
static bool settings(const Words &w, size_t from, std::vector<std::pair<std::string, std::string>> &keyed,
                     std::vector<std::string> &bare)
{
    for (size_t i = from; i < w.size(); i++) {
        std::string u = upper(w[i]);
        size_t eq = u.find('=');
        if (eq != std::string::npos) {
            keyed.push_back({u.substr(0, eq), u.substr(eq + 1)});
            continue;
        }
        // Empty pieces between commas are kept, because a bare value is known by its position:
        // 96,,8 gives "96", "" and "8", and the empty one leaves parity as it is. A word with "="
        // never gets here, so its commas stay in the value.
        size_t start = 0;
        for (;;) {
            size_t comma = u.find(',', start);
            bare.push_back(u.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    return true;
}

static bool number(const std::string &s, int &n)
{
    // At most six digits keeps atoi within int; signs, blanks and an empty string are refused too.
    // n is written only on success.
    if (s.empty() || s.size() > 6) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    n = std::atoi(s.c_str());
    return true;
}

static int invalid(const std::string &what)
{
    sayline("Invalid parameter - " + what);
    return 1;
}

// Printer width and spacing go to the printer as the control codes of the
// common printers: SI for 132 characters, DC2 for 80, ESC 0 for 8 lines an
// inch and ESC 2 for 6.
static int setprinter(int port, const std::vector<std::pair<std::string, std::string>> &keyed,
                      const std::vector<std::string> &bare)
{
    // Positional values come first and keyed ones overwrite them, so with 80,6 LINES=8 the spacing
    // is 8. An empty string means the value was not given, and that setting is left alone.
    std::string cols = bare.size() > 0 ? bare[0] : "", lines = bare.size() > 1 ? bare[1] : "";
    for (auto &[k, v] : keyed) {
        if (k == "COLS") cols = v;
        else if (k == "LINES") lines = v;
        else return invalid(k);
    }
    // Both values are checked before any code is built, so a bad spacing does not leave the
    // printer with only its width changed.
    if (!cols.empty() && cols != "80" && cols != "132") return invalid(cols);
    if (!lines.empty() && lines != "6" && lines != "8") return invalid(lines);
    std::string codes;
    if (!cols.empty()) codes += cols == "132" ? "\x0F" : "\x12";
    // The literals are split because a hex escape takes in every hex digit that follows: in one
    // piece, the 0 or 2 would become part of the escape instead of a character after ESC.
    if (!lines.empty()) codes += lines == "8" ? "\x1B" "0" : "\x1B" "2";
    if (codes.empty()) {
        if (doslptredirect(port) >= 0) {
            dosredirectlpt(port, -1);
            sayline(portname(port) + ": no longer rerouted");
            return 0;
        }
        showport(port);
        return 0;
    }
    DosFile f;
    if (doscreate(f, portname(port).c_str()) != DOSE_OK) {
        sayline("Printer error on " + portname(port) + ": the port is not ready");
        return 1;
    }
    int rc = doswrite(f, codes.data(), uint32_t(codes.size()));
    // Closed whatever the write returned, so the file is not left open; a failure of either call
    // counts as a printer error.
    int closed = dosclose(f);
    if (rc != DOSE_OK || closed != DOSE_OK) {
        sayline("Printer error on " + portname(port));
        return 1;
    }
    if (!cols.empty()) sayline(portname(port) + ": set for " + cols);
    if (!lines.empty()) sayline("Printer lines per inch set");
    return 0;
}

static int setserial(int port, const std::vector<std::pair<std::string, std::string>> &keyed,
                     const std::vector<std::string> &bare)
{
    // Starts from the port's present settings, so a value left out keeps what it had: after
    // 9600,N,8,1 the command MODE COM1 PARITY=E changes the parity only.
    ComParams c = dosgetcomparams(port - 3);
    std::string v[4] = {"", "", "", ""};
    for (size_t i = 0; i < bare.size() && i < 4; i++) v[i] = bare[i];
    // A fifth positional value is accepted and has no effect; a sixth is refused.
    if (bare.size() > 5) return invalid(bare[5]);
    static const char *const Keys[4] = {"BAUD", "PARITY", "DATA", "STOP"};
    for (auto &[k, val] : keyed) {
        int at = -1;
        for (int i = 0; i < 4; i++)
            if (k == Keys[i]) at = i;
        if (at < 0) return invalid(k);
        v[at] = val;
    }
    if (!v[0].empty()) {
        static const int Bauds[] = {110, 150, 300, 600, 1200, 2400, 4800, 9600, 19200};
        int b;
        if (!number(v[0], b)) return invalid(v[0]);
        // the first two digits are enough, as DOS takes them: 96 is 9600
        int found = 0;
        // The rates all differ in their first two digits, so a short form matches just one: 11 is
        // 110, 12 is 1200 and 19 is 19200. A rate added here must keep that true.
        for (int x : Bauds)
            if (x == b || std::to_string(x).substr(0, 2) == v[0]) found = x;
        if (!found) return invalid(v[0]);
        c.Baud = found;
    }
    if (!v[1].empty()) {
        if (v[1].size() != 1 || std::string("NEOMS").find(v[1][0]) == std::string::npos) return invalid(v[1]);
        c.Parity = char(std::tolower(static_cast<unsigned char>(v[1][0])));
    }
    int n;
    if (!v[2].empty()) {
        if (!number(v[2], n) || n < 5 || n > 8) return invalid(v[2]);
        c.Data = n;
    }
    if (!v[3].empty()) {
        if (!number(v[3], n) || n < 1 || n > 2) return invalid(v[3]);
        c.Stop = n;
    }
    // Reached only when every given value has passed, so a wrong stop bit does not leave a new
    // baud rate behind.
    dossetcomparams(port - 3, c);
    sayline(portname(port) + ": " + std::to_string(c.Baud) + "," + std::string(1, c.Parity) + "," +
            std::to_string(c.Data) + "," + std::to_string(c.Stop) + ",-");
    return 0;
}

static int setcon(const std::vector<std::pair<std::string, std::string>> &keyed, const std::vector<std::string> &bare)
{
    if (!bare.empty() && !(bare.size() == 1 && bare[0].empty())) return invalid(bare[0]);
    int rate, delay;
    // Loads the current pair, since dossettypematic takes both: RATE=30 alone keeps the delay.
    dosgettypematic(rate, delay);
    bool any = false;
    for (auto &[k, v] : keyed) {
        int n;
        if (k == "RATE" && number(v, n)) rate = n;
        else if (k == "DELAY" && number(v, n)) delay = n;
        else if ((k == "COLS" && v == "80") || (k == "LINES" && v == "25")) continue;
        else if (k == "COLS" || k == "LINES") {
            sayline("The text screen has 80 columns and 25 lines only");
            return 1;
        } else return invalid(k + "=" + v);
        any = true;
    }
    // COLS=80 and LINES=25 do not set the flag, so a command with only those changes nothing and
    // shows the status.
    if (!any) {
        showcon();
        return 0;
    }
    if (!dossettypematic(rate, delay)) {
        sayline("Rate must be 1 to 32 and delay 1 to 4");
        return 1;
    }
    return 0;
}

// The tail as typed: "=" and "," belong to MODE's own words (LPT1=COM2,
// RATE=30, 96,N,8,1), which a split at DOS's delimiters would take apart.
int progmode(const std::string &tail)
{
    Words w = dossplittail(tail);
    if (!checkswitches(w, {"/STATUS", "/STA"})) return 1;
    Words p = plainwords(w);
    if (p.empty()) {
        for (int port = 0; port < 7; port++) showport(port);
        showcon();
        return 0;
    }
    std::string first = upper(p[0]);
    size_t eq = first.find('=');
    // This test comes before the colon is looked at, since LPT1:=COM2: has text after its first
    // colon and would otherwise be taken for a name with settings joined to it.
    if (eq != std::string::npos && portnumber(first.substr(0, eq)) >= 0 && portnumber(first.substr(0, eq)) < 3) {
        int lpt = portnumber(first.substr(0, eq)), com = portnumber(first.substr(eq + 1));
        if (com < 3) return invalid(first.substr(eq + 1));
        dosredirectlpt(lpt, com - 3);
        sayline(portname(lpt) + ": rerouted to " + portname(com) + ":");
        return 0;
    }
    std::vector<std::pair<std::string, std::string>> keyed;
    std::vector<std::string> bare;
    // "COM1:9600,n" keeps its settings in the same word as the name
    std::string name = first, inword;
    size_t colon = first.find(':');
    if (colon != std::string::npos && colon + 1 < first.size()) {
        name = first.substr(0, colon);
        inword = first.substr(colon + 1);
    }
    Words rest = p;
    // The name's place is taken by the settings joined to it. For COM1:9600,n that is 9600,N and
    // reading starts at word 0; for plain COM1 it is empty and reading starts at word 1, as an
    // empty value would otherwise fill the first position and shift the rest.
    rest[0] = inword;
    settings(rest, inword.empty() ? 1 : 0, keyed, bare);
    bool status = hasswitch(w, "/STATUS") || hasswitch(w, "/STA");
    if (strip(name) == "CON") return status ? (showcon(), 0) : setcon(keyed, bare);
    int port = portnumber(name);
    if (port < 0) return invalid(p[0]);
    // /STATUS wins over settings in the same command: they are not applied.
    if (status || (keyed.empty() && bare.empty())) {
        if (port < 3 && !status) return setprinter(port, keyed, bare);   // MODE LPT1 ends a rerouting
        showport(port);
        return 0;
    }
    return port < 3 ? setprinter(port, keyed, bare) : setserial(port, keyed, bare);
}
