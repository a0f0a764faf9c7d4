"""The float network the trainer fits: the feature transformer shared by
both perspectives, SCReLU, and one output per bucket, in the form the
quantised integers reproduce (doc/nnue-training.md).

The layers after the feature transformer have hand-written gradients: on
a CPU without a fast BLAS, autograd's general ones cost more than the
sparse first layer itself."""
import numpy as np
import torch
import torch.nn.functional as F

import nnuefile
import sorletdata


class SCReLU(torch.autograd.Function):
    """clamp(z + bias, 0, 1)^2, the bias added in the same pass."""

    @staticmethod
    def forward(ctx, z, bias):
        c = torch.clamp(z + bias, 0, 1)
        ctx.save_for_backward(c)
        return c * c

    @staticmethod
    def backward(ctx, g):
        c, = ctx.saved_tensors
        # 2c inside the bend, 0 where the clamp holds (c is 0 or 1 there).
        gz = torch.where(c < 1, g * c * 2, torch.zeros((), dtype=g.dtype))
        return gz, gz.sum(0)


class Output(torch.autograd.Function):
    """The outputs of a batch sorted by bucket: rows [s, e) of bucket k
    ("us" rows first, then the same positions' "them" rows) meet w[k], c[k]."""

    @staticmethod
    def forward(ctx, a, w, c, slices):
        n, h = a.shape[0] // 2, a.shape[1]
        out = torch.empty(n, dtype=a.dtype)
        for k, (s, e) in enumerate(slices):
            if e > s:
                out[s:e] = (a[s:e] * w[k, :h]).sum(1) + (a[n + s:n + e] * w[k, h:]).sum(1) + c[k]
        ctx.save_for_backward(a, w)
        ctx.slices = slices
        return out

    @staticmethod
    def backward(ctx, g):
        a, w = ctx.saved_tensors
        n, h = a.shape[0] // 2, a.shape[1]
        ga = torch.empty_like(a)
        gw = torch.zeros_like(w)
        gc = torch.zeros(w.shape[0], dtype=w.dtype)
        for k, (s, e) in enumerate(ctx.slices):
            if e > s:
                gs = g[s:e, None]
                torch.mul(gs, w[k, :h], out=ga[s:e])
                torch.mul(gs, w[k, h:], out=ga[n + s:n + e])
                gw[k, :h] = (a[s:e] * gs).sum(0)
                gw[k, h:] = (a[n + s:n + e] * gs).sum(0)
                gc[k] = g[s:e].sum()
        return ga, gw, gc, None


class Net(torch.nn.Module):
    def __init__(self, hidden):
        super().__init__()
        self.hidden = hidden
        inputs, buckets = sorletdata.INPUTS, sorletdata.BUCKETS
        # Some thirty features are on at once: their sum starts in SCReLU's
        # bend, neither dead nor saturated.
        self.ft_w = torch.nn.Parameter(torch.randn(inputs, hidden) * 0.05)
        self.ft_b = torch.nn.Parameter(torch.full((hidden,), 0.25))
        self.out_w = torch.nn.Parameter(torch.randn(buckets, 2 * hidden) * (1.0 / (2 * hidden) ** 0.5))
        self.out_b = torch.nn.Parameter(torch.zeros(buckets))

    def forward(self, features, offsets, slices):
        """The evaluations in centipawns, side to move's view, of a batch
        from Batch (in its order: sorted by bucket)."""
        a = SCReLU.apply(F.embedding_bag(features, self.ft_w, offsets, mode="sum"), self.ft_b)
        return Output.apply(a, self.out_w, self.out_b, slices) * nnuefile.SCALE

    def clip(self):
        """Holds the weights where their integers stay in range."""
        with torch.no_grad():
            self.ft_w.clamp_(-nnuefile.FT_CLIP, nnuefile.FT_CLIP)
            self.ft_b.clamp_(-nnuefile.FT_CLIP, nnuefile.FT_CLIP)
            self.out_w.clamp_(-nnuefile.OUT_CLIP, nnuefile.OUT_CLIP)

    def quantised(self):
        return nnuefile.quantise(*(p.detach().double().numpy() for p in
                                   (self.ft_w, self.ft_b, self.out_w, self.out_b)))

    @staticmethod
    def of_quantised(net):
        """The float network whose weights are a net file's integers over
        their scales: what the integer evaluation computes, without its
        truncations."""
        hidden = net["ft_b"].shape[0]
        n = Net(hidden)
        scales = {"ft_w": nnuefile.QA, "ft_b": nnuefile.QA, "out_w": nnuefile.QB,
                  "out_b": nnuefile.QA * nnuefile.QB}
        with torch.no_grad():
            for name, scale in scales.items():
                getattr(n, name).copy_(torch.from_numpy(net[name].astype(np.float64) / scale))
        return n


def batch(rec):
    """A batch for Net: the records sorted by bucket (stably) and the
    model's inputs for them: all "us" bags, then all "them" bags."""
    count = np.unpackbits(np.ascontiguousarray(rec["occ"]).view(np.uint8)).reshape(-1, 64).sum(1)
    bucket = np.clip((count.astype(np.int64) - 2) // 4, 0, sorletdata.BUCKETS - 1)
    order = np.argsort(bucket, kind="stable")
    rec = rec[order]
    us, them, starts, bucket = sorletdata.batch_features(rec)
    features = np.concatenate([us, them])
    offsets = np.concatenate([starts, starts + len(us)])
    ends = np.cumsum(np.bincount(bucket, minlength=sorletdata.BUCKETS))
    slices = list(zip([0] + list(ends[:-1]), list(ends)))
    return rec, (torch.from_numpy(features), torch.from_numpy(offsets), slices)
