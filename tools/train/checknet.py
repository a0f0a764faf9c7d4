#!/usr/bin/python3
"""Compares a net file's integer evaluation with the float model on records
of a data file: with the float weights of the checkpoint (the error of the
quantisation) and with the file's own integers as floats (the integer
arithmetic alone: its truncations, under a centipawn).

    /usr/bin/python3 tools/train/checknet.py NET.nnue NET.pt DATA.bin [COUNT]"""
import sys

import numpy as np
import torch

import model
import nnuefile
import sorletdata


def float_evals(net, rec):
    with torch.no_grad():
        return net(*model.batch(rec)[1]).double().numpy()


def integer_evals(net, rec):
    return np.array([nnuefile.evaluate(net, sorletdata.record_board(r), int(r["stm"])) for r in rec])


def compare(ints, floats):
    diff = np.abs(ints - floats)
    return "mean %.2f, 99%% %.2f, max %.2f cp" % (diff.mean(), np.percentile(diff, 99), diff.max())


def main(argv):
    if len(argv) < 4:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    net, why = nnuefile.read_net(argv[1])
    if net is None:
        print("%s: refused: %s" % (argv[1], why), file=sys.stderr)
        return 1
    saved = torch.load(argv[2])
    trained = model.Net(saved["hidden"])
    trained.load_state_dict(saved["model"])
    rec = sorletdata.open_records(argv[3])
    count = int(argv[4]) if len(argv) > 4 else 1000
    rec = np.array(rec[:: max(1, len(rec) // count)][:count])
    # In the model's order: by bucket.
    rec = model.batch(rec[sorletdata.valid_mask(rec)])[0]
    ints = integer_evals(net, rec)
    floats = float_evals(trained, rec)
    print("%d positions, |eval| mean %.0f cp" % (len(rec), np.abs(floats).mean()))
    print("integer against the float model:          " + compare(ints, floats))
    print("integer against its own weights as floats: " + compare(ints, float_evals(model.Net.of_quantised(net), rec)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
