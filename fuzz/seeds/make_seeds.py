#!/usr/bin/env python3
"""Writes the hand-made seeds of the fuzz harnesses (run once; the files are kept in the tree).

Link harnesses take one choice byte (and for the test link the transaction list), then the
radio's replies as chunks: a length byte and that many bytes, one chunk per request."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def write(harness, name, data):
    folder = os.path.join(HERE, harness)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def chunks(*parts):
    out = b""
    for part in parts:
        out += bytes([len(part)]) + part
    return out


ACK = b"\x06"
IDENT = bytes(8)

# Clone replies. Choice byte: model + 5 * write + 10 * skip-identification.
small_read = [b"\x16", IDENT, ACK]
for block in range(128):
    small_read += [b"R" + bytes([block * 8 >> 8, block * 8 & 0xFF, 8]) + bytes(range(8)), ACK]
write("clone_reply", "small_read_full", bytes([10]) + chunks(*small_read))
write("clone_reply", "small_read_short", bytes([11]) + chunks(*small_read[:9]))
write("clone_reply", "small_write", bytes([17]) + chunks(b"\x16", IDENT, ACK, *([ACK] * 20)))
large_read = [IDENT]
for block in range(6):
    large_read.append(b"R" + bytes([block * 64 >> 8, block * 64 & 0xFF, 64]) + bytes(64))
write("clone_reply", "large_read_short", bytes([13]) + chunks(*large_read))
write("clone_reply", "large_write_short", bytes([18]) + chunks(IDENT, *([ACK] * 8)))
write("clone_reply", "wrong_answer", bytes([0]) + chunks(b"\x15"))

# Test link. Model, transaction count - 1, (code, argument) pairs, then the replies.
info = b"FW:V1.02 BA:7.6V CH:12\r\n"
write("test_link_reply", "small_connect_info",
      bytes([1, 2, 0, 0, 1, 0, 7, 0]) + chunks(b"\x16", ACK, ACK, info))
write("test_link_reply", "large_power",
      bytes([3, 3, 0, 0, 1, 0, 2, 0, 4, 0]) + chunks(IDENT, ACK, b"\x00\x01\x02\x03\x40\x00", ACK))
write("test_link_reply", "large_alignment",
      bytes([4, 2, 0, 0, 6, 0, 9, 0]) + chunks(IDENT, bytes(68), ACK))

# CSV rows: model byte, then the text.
header = (b"Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
          b"RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n")
rows = (b"1,Home,446.006250,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,\n"
        b"2,Rpt,439.450000,-,7.600000,Tone,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,S,1.0W,,,,,\n"
        b"5,Sql,433.500000,,0.000000,TSQL,100.0,100.0,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\n"
        b"7,Dcs,446.100000,split,433.100000,DTCS,88.5,88.5,754,RN,754,Tone->Tone,FM,5.00,,Low,,,,,\n"
        b"9,X,446.200000,off,0.000000,Cross,67.0,88.5,023,NN,025,Tone->DTCS,FM,5.00,,5.0W,,,,,\n")
write("csv_import", "generic_8k", b"\x03" + header + rows)
write("csv_import", "generic_1k", b"\x01" + header.replace(b"\n", b"\r\n") + rows)
write("csv_import", "quoted", b"\x04Location,Name,Frequency\n\"1\",\"A,\"\"B\"\"\",\"446.1\"\n")
write("csv_import", "minimal", b"\x00Location,Frequency\n1,446.000000\n")

# Alignment files.
points = "".join(f"P{i}={i * 10}\r\n" for i in range(1, 17))
write("ini", "full", (f"[TX_PWR_HI]\r\n{points}[TX_PWR_LOW]\r\n{points}[RX_SQL]\r\n{points}"
                      "[Common]\r\nbtt_adj=9900\r\nfreq_adj=22656\r\n").encode())
write("ini", "odd", b"\xef\xbb\xbf; comment\n[tx_pwr_hi]\nP3 = 120 ; note\n[Common]\nbtt_adj=-5\n")
